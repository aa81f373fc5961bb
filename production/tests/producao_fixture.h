#pragma once

// A company with two branches, products of production types, posts and the PCP rights of user
// 5 ("ANA"), the server's day fixed on 15/03/2026.

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "production/pcp_comum.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDate>

namespace tarvo::production::testing {

inline const QDate kHoje(2026, 3, 15);

struct ProducaoFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, logistics::registerLogisticsSchema, registerProductionSchema,
         purchasing::registerPurchasingSchema, catalogue::registerCatalogueSchema,
         barcode::registerBarcodeSchema, invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    UsuarioPcp ana{1, 5, QStringLiteral("ANA")};

    ProducaoFixture()
    {
        db.setFixedClock(QDateTime(kHoje, QTime(10, 0)));
        for (int item : {1, 2, 5, 7, 8})
            db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                   " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP',"
                                   " 1, ?, 'S', 'S', 'S')"),
                    {item});
        for (int div : {1, 2})
            db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                                   " (1, ?, ?)"),
                    {div, QStringLiteral("FILIAL %1").arg(div)});
        produto(10, QStringLiteral("PAO DE QUEIJO"), QStringLiteral("04"));
        produto(20, QStringLiteral("MASSA"), QStringLiteral("03"));
        produto(30, QStringLiteral("POLVILHO"), QStringLiteral("01"));
        produto(40, QStringLiteral("QUEIJO"), QStringLiteral("01"));
        produto(50, QStringLiteral("CANETA"), QStringLiteral("07"));
        posto(1, 1, QStringLiteral("FORNO"));
        posto(2, 1, QStringLiteral("MISTURADOR"));
        posto(3, 2, QStringLiteral("FORNO DOIS"));
    }
    void produto(int cod, const QString &descricao, const QString &tipo, int empresa = 1)
    {
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                               " TIPO_ITEM) VALUES (?, ?, ?, 'KG', ?)"),
                {empresa, cod, descricao, tipo});
    }
    void posto(int cod, int div, const QString &descricao)
    {
        db.exec(QStringLiteral("INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO,"
                               " EQUIPE_QTD, ESTOQUE_INTER) VALUES (1, ?, ?, ?, 1, 'N')"),
                {div, cod, descricao});
    }
    void vinculo(int div, int prod, int posto)
    {
        db.exec(QStringLiteral("INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD,"
                               " COD_POSTO, UNID, TIPO_ITEM) VALUES (1, ?, ?, ?, 'KG', '04')"),
                {div, prod, posto});
    }
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    int auditorias(const QString &tabela, const QString &acao)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = ? AND ACAO"
                                    " = ?"),
                     {tabela, acao});
    }
};

} // namespace tarvo::production::testing
