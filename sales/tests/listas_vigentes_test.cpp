#include "sales/listas_vigentes.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The server's date is 18/12/2026 (the workstation's clock plays no part). Validity holds
// whole days: a list starting or ending today is in force; inactive lists and other
// companies' lists are not.
TEST(ListasVigentes, CurrentListsIncludeTheLastDay)
{
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(17, 45)));

    const auto dia = [](int m, int d, int h = 0) {
        return QDateTime(QDate(2026, m, d), QTime(h, 0));
    };
    const struct {
        int empresa;
        const char *codigo, *ativo;
        QDateTime inicio, fim;
    } listas[] = {
        {1, "Z9", "S", dia(1, 1), dia(12, 31)},        // in force
        {1, "HOJE", "S", dia(1, 1), dia(12, 18)},      // ends today at midnight
        {1, "ABRE", "S", dia(12, 18, 9), dia(12, 31)}, // starts later today
        {1, "ONTEM", "S", dia(1, 1), dia(12, 17, 23)},
        {1, "AMANHA", "S", dia(12, 19), dia(12, 31)},
        {1, "INATIVA", "N", dia(1, 1), dia(12, 31)},
        {1, "SEMDATA", "S", QDateTime(), QDateTime()},
        {2, "OUTRA", "S", dia(1, 1), dia(12, 31)},
    };
    for (const auto &l : listas)
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, ATIVO,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (?, ?, ?, 'ABV', ?, ?, ?)"_s,
                {l.empresa, QString::fromLatin1(l.codigo),
                 u"LISTA "_s + QString::fromLatin1(l.codigo), QString::fromLatin1(l.ativo),
                 l.inicio, l.fim});

    db::Dataset query(db);
    sales::CarregaListasPrecoVigentes(query);
    QStringList codigos;
    for (query.First(); !query.Eof(); query.Next())
        codigos << query.FieldByName(u"COD_LSTPRC"_s).AsString();
    EXPECT_EQ(codigos, (QStringList{u"ABRE"_s, u"HOJE"_s, u"Z9"_s}));
    EXPECT_EQ(query.fieldNames(), (QStringList{u"COD_LSTPRC"_s, u"DESCRICAO"_s, u"ABREVIACAO"_s}));
    query.Close();
    db::TRyApplicationContext::ResetForTesting();
}
