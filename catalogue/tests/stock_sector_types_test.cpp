/*
 * Tests the register of stock sector types: searching it, adding a type and altering one. Searches
 * go through codigos, which runs the command built by PesquisaTiposSetor and returns the codes
 * found. Saves go through the data set of Tdm_est2 and SalvaTipoSetor, which returns an empty text
 * on success or the message to show. The fixture sets company 1 in the static context and fixes
 * the clock, and its three rows decide the expected codes.
 */
#include "catalogue/tipo_setor_estoque.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/tdm_est2.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 has types 1 ("PICKING") and 4 ("PULMAO"); company 2 has type 8, the table's highest.
struct StockSectorTypes : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    stock::registerStockSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();

    StockSectorTypes()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
        db.exec(u"INSERT INTO CE_TIPO_SETORESTOQUE (COD_EMP, COD_TIPO, DESCRICAO) VALUES"
                " (1, 1, 'PICKING'), (1, 4, 'PULMÃO'), (2, 8, 'OUTRA')"_s);
    }
    // The context outlives the fixture, so the company is reset for whatever test runs next.
    ~StockSectorTypes() override { db::TRyApplicationContext::SetCompanyData({}); }

    QList<int> codigos(OpcaoTipoSetor opcao, const QString &texto, bool semelhanca, bool restrito)
    {
        // PesquisaTiposSetor only builds the SQL and its parameters, always for company 1 here;
        // running them also proves that the statement is valid.
        const ComandoTipoSetor c = PesquisaTiposSetor(db, 1, opcao, texto, semelhanca, restrito);
        QList<int> lista;
        QSqlQuery q = db.exec(c.sql, c.params);
        while (q.next())
            lista << q.value(u"COD_TIPO"_s).toInt();
        return lista;
    }
};

TEST_F(StockSectorTypes, TheCompanysTypesSearchedByDescriptionOrCode)
{
    using O = OpcaoTipoSetor;
    EXPECT_EQ(codigos(O::Descricao, QString(), false, false), (QList<int>{1, 4}));
    // An exact search ignores case and accents, so "pulmao" finds PULMÃO; with semelhanca a
    // fragment such as ICK is enough.
    EXPECT_EQ(codigos(O::Descricao, u"pulmao"_s, false, true), QList<int>{4});
    EXPECT_EQ(codigos(O::Descricao, u"ICK"_s, true, true), QList<int>{1});
    // OUTRA and its code 8 exist, but in company 2, so neither search finds them.
    EXPECT_EQ(codigos(O::Descricao, u"OUTRA"_s, false, true), QList<int>{});
    EXPECT_EQ(codigos(O::Codigo, u"4"_s, false, true), QList<int>{4});
    EXPECT_EQ(codigos(O::Codigo, u"8"_s, false, true), QList<int>{});
    EXPECT_TRUE(aceitaTeclaTipoSetor(O::Codigo, u'7'));
    EXPECT_FALSE(aceitaTeclaTipoSetor(O::Codigo, u'a'));
    EXPECT_TRUE(aceitaTeclaTipoSetor(O::Descricao, u'a'));
}

TEST_F(StockSectorTypes, ANewTypeContinuesTheWholeTableAndCarriesItsStamps)
{
    Tdm_est2 dm(db);
    db::Dataset &rows = dm.adodtsTipoSetorEstoque;
    rows.Open();
    EXPECT_EQ(rows.RecordCount(), 2);

    rows.Append();
    // Spaces alone count as no description. The row stays in insertion, so the next save completes
    // it without another Append.
    EXPECT_EQ(SalvaTipoSetor(rows, 1, 5, u"ANA"_s, u"   "_s),
              u"Descrição do tipo de setor deve ser preenchido(a) !"_s);
    EXPECT_EQ(rows.State(), db::DatasetState::Insert);
    // The description is stored trimmed and in capitals, which is why the query below looks for
    // FRIOS.
    ASSERT_EQ(SalvaTipoSetor(rows, 1, 5, u"ANA"_s, u"  frios  "_s), QString());
    QSqlQuery q = db.exec(u"SELECT COD_TIPO, COD_EMP, COD_USER_CADASTRO, USUARIO_CADASTRO,"
                          " DT_HR_CADASTRO FROM CE_TIPO_SETORESTOQUE WHERE DESCRICAO = 'FRIOS'"_s);
    ASSERT_TRUE(q.next());
    // One more than company 2's 8, the highest code in the whole table, and not 5, which company 1
    // alone would give.
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(4)), QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
    q.finish();

    // Reopening reads the rows afresh before the cursor moves to type 1.
    rows.Close();
    rows.Open();
    ASSERT_TRUE(rows.Locate(u"COD_TIPO"_s, 1));
    rows.Edit();
    ASSERT_EQ(SalvaTipoSetor(rows, 1, 6, u"JOSE"_s, u"picking leve"_s), QString());
    q = db.exec(u"SELECT DESCRICAO, COD_USER_ALT, USUARIO_ALT, DT_HR_ALT"
                " FROM CE_TIPO_SETORESTOQUE WHERE COD_TIPO = 1"_s);
    ASSERT_TRUE(q.next());
    // An alteration also stores capitals, and its user goes into the separate alteration columns.
    EXPECT_EQ(q.value(0).toString(), u"PICKING LEVE"_s);
    EXPECT_EQ(q.value(1).toInt(), 6);
    EXPECT_EQ(q.value(2).toString(), u"JOSE"_s);
    EXPECT_TRUE(q.value(3).isValid() && !q.value(3).isNull());
}

} // namespace
