/*
 * Builds the small, fixed world the conference tests run in and offers short queries to look at it
 * afterwards. The constructor fills a fresh TestDatabase through db, from user rights and batches
 * to products, orders, items and one label, all in company 1. Tests then call the code under test
 * with the same db and read the effect through valor, conferido, saldoEtiqueta and caixas. The
 * expected numbers in the tests are worked out from these rows, so changing a quantity, date or
 * key here changes their results.
 */
#pragma once

// A company with an open order batch (77: itinerary, vehicle, order 9001 with two items), a
// closed one (78: invoiced order 9002), the products they load and a bar-code label of 5 units.

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::testing {

// 38 digits: company 1, branch 1, lot 000000123, item 1, sequence 5, product 1306, 5 units.
inline const QString kEtiqueta1306 = QStringLiteral("11000000123001000500013060005000240315");

struct ExpedicaoFixture {
    // Has to stay declared before db: members are initialised in order of declaration, and db
    // refers to the database that t owns.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, stock::registerStockSchema,
                    barcode::registerBarcodeSchema, logistics::registerLogisticsSchema,
                    catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();

    ExpedicaoFixture()
    {
        // Fixes the database's time at three days before the label's validity ends, on the date of
        // batch 77, so results do not depend on the day of the run.
        db.setFixedClock(QDateTime(QDate(2024, 3, 12), QTime(10, 0)));
        // User 5 confers; its rights in the conferences' catalogue places.
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                               " ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                               " (1, 5, 'ZodeZev', 4, 1, 'S', 'S', 'S'),"
                               " (1, 5, 'ZodeZev', 4, 2, 'S', 'S', 'S'),"
                               " (1, 5, 'ZodeZev', 4, 4, 'S', 'S', 'S'),"
                               " (1, 5, 'ZodeZev', 4, 5, 'S', 'S', 'S'),"
                               " (1, 5, 'ZodeZev', 4, 6, 'S', 'S', 'S'),"
                               " (1, 5, 'ZodeZev', 3, 4, 'S', 'S', 'S')"));
        db.exec(QStringLiteral("INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES"
                               " (1, 3, 'ROTA NORTE')"));
        db.exec(QStringLiteral("INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES"
                               " (1, 4, 'BAU 3/4')"));
        // SITUACAO '0' is the open batch and '1' the closed one. Both use itinerary 3 and vehicle
        // 4 from the rows above.
        db.exec(QStringLiteral("INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI,"
                               " DATA, SITUACAO) VALUES (1, 77, 3, 4, '2024-03-12', '0'),"
                               " (1, 78, 3, 4, '2024-03-11', '1')"));
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, ITNCOD)"
                               " VALUES (1, 40, 'MERCADO BOM PRECO LTDA', 3)"));
        // The two products differ on purpose-relevant points: 1306 goes in packages of 6 with a
        // package bar code, a tolerance of 10 and a packaging weight of 0.5, while 1400 has no
        // package code and zeros there.
        db.exec(QStringLiteral(
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROCODBAR, PROCODBARPE,"
            " PE_QTD, PERC_TOLERANCIA_FC, PESO_EMBALAGEM, FATOR, FATORUN) VALUES"
            " (1, 1306, 'QUEIJO MUSSARELA', 'KG', '7891234567895', '17891234567892', 6, 10, 0.5,"
            " 0, NULL),"
            " (1, 1400, 'REQUEIJAO CX', 'UN', '7891234567802', NULL, 0, 0, 0, 0, NULL)"));
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                               " DT_ENTREGA, SITUACAO, COD_LOTE, SEQ_ENTREGA) VALUES"
                               " (1, 9001, 1, 40, '2024-03-12 08:00:00', '2024-03-13 00:00:00',"
                               " 'A', 77, 1),"
                               " (1, 9002, 1, 40, '2024-03-11 08:00:00', '2024-03-11 00:00:00',"
                               " 'F', 78, 1)"));
        // QTDCONF_FAT is not given, so the items start with nothing conferred. Item 1 asks for 12,
        // two packages of 6.
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                               " VR_UNIT) VALUES (1, 9001, 1, '1306', 'KG', 12, 30),"
                               " (1, 9001, 2, '1400', 'UN', 3, 8),"
                               " (1, 9002, 1, '1306', 'KG', 6, 30)"));
        // The columns repeat the numbers listed beside kEtiqueta1306, so the two have to be
        // changed together.
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                               " COD_PROD, UNID, COD_ETIQUETA, QTD, SITUACAO, DT_VALIDADE) VALUES"
                               " (1, 1, '000000123', 1, 5, 1306, 'KG', ?, 5, 'A', '2024-03-15')"),
                {kEtiqueta1306});
    }

    QVariant valor(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p); }
    // Quantity conferred on one item of company 1. An item whose QTDCONF_FAT is still null counts
    // as 0.
    double conferido(int pedido, int item)
    {
        return valor(QStringLiteral("SELECT COALESCE(QTDCONF_FAT, 0) FROM PV_PED_ITEM WHERE"
                                    " COD_EMP = 1 AND COD_PED = ? AND ITEM = ?"),
                     {pedido, item})
            .toDouble();
    }
    // Looks the label up by its code alone, without the company.
    double saldoEtiqueta()
    {
        return valor(QStringLiteral("SELECT QTD FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"),
                     {kEtiqueta1306})
            .toDouble();
    }
    // Counts volume rows, not units: reading the label of 5 units adds 1 here and 5 to conferido.
    // The company is not part of the filter.
    int caixas(int pedido)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_PED = ?"),
                     {pedido})
            .toInt();
    }
};

} // namespace tarvo::testing
