/*
 * Gives a receiving test a fresh database with the schemas it needs, a stopped clock and a small
 * set of seed rows. The constructor writes what the cases share, while lots and their items are
 * added by each test through the helpers, because their codes and quantities are what varies.
 * Everything goes through the one database reference, so a test may mix these helpers with its own
 * SQL.
 */
#pragma once

// A company with a branch's warehouse parameters, a supplier with two purchase orders and the
// products the tests receive.

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::testing {

struct RecebimentoFixture {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                    catalogue::registerCatalogueSchema, production::registerProductionSchema,
                    logistics::registerLogisticsSchema}};
    // Refers into the test database above, so it must stay declared after it: members are built in
    // the order of their declaration.
    db::Database &db = t.db();

    RecebimentoFixture()
    {
        // Code that asks the database for the time gets 11 June 2014, 9:30, the same day that the
        // lots below carry.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        db.exec(QStringLiteral(
            "INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA, CONSIDERA_EST,"
            " MOV_EST_FISCFISIC) VALUES (1, 1, '01', 'S', 0), (2, 1, '01', 'S', 0)"));
        // The two products differ on purpose: 1306 goes by KG and has a GTIN prefix, 1400 goes by
        // CX and has none.
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO,"
                               " CODBARRAS, PREFIXO_GTIN) VALUES"
                               " (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1.5, '7891234567895', '789123'),"
                               " (1, 1400, 'REQUEIJAO CX', 'CX', 2.25, '7891234567802', NULL)"));
        db.exec(QStringLiteral("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, COD_DIV, SITUACAO)"
                               " VALUES (1, 501, '2014-06-10 00:00:00', 9, 1, 'P'),"
                               " (1, 502, '2014-06-11 00:00:00', 9, 1, 'P')"));
        // Product 1306 is on both orders, 10 in the first and 1 in the second, so a receipt above
        // 10 can reach the second order. The product code is text here but a number in the product
        // table.
        db.exec(QStringLiteral("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                               " (1, 501, 1, '1306', 10), (1, 501, 2, '1400', 4), (1, 502, 1, '1306', 1)"));
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }

    // A finished receiving item of the lot with what the unloading counted.
    void item(const QString &lote, int item, int produto, const QString &unid, double qtdAcum,
              double pesoAcum = 0)
    {
        // Writes the item only. The lot's own row comes from lote(), which a test calls when the
        // code under test reads it.
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM,"
                               " COD_PROD, UNID, QTD_ACUM, PESO_ACUM, SITUACAO, CANCELADO)"
                               " VALUES (1, 1, ?, ?, ?, ?, ?, ?, 'F', 'N')"),
                {lote, item, produto, unid, qtdAcum, pesoAcum});
    }
    void lote(const QString &codigo, int origem = 0)
    {
        // The date and the sequence number are fixed, so two lots made here differ only in code
        // and origin.
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ,"
                               " SITUACAO, ORIG_LOTE) VALUES (1, 1, ?, '2014-06-11', 1, 'A', ?)"),
                {codigo, origem});
    }
};

} // namespace tarvo::testing
