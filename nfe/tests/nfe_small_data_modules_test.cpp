#include "nfe/small_data_modules.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

TEST(NFeSmallDataModules, EachClassWithItsDatasetsClosed)
{
    TestDatabase t{app::registerAppSchema};
    EXPECT_EQ(
        ClassesModulosDados(),
        (QStringList{u"Tdm_VendasGerMetas"_s, u"Tdm_apoio"_s, u"Tdm_PCP"_s, u"Tdm_Integracoes"_s,
                     u"TdmERPPDA"_s, u"Tdm_RH"_s, u"TdmUSInventario"_s}));
    for (const QString &name : ClassesModulosDados()) {
        auto module = CriaModuloDados(name, t.db());
        ASSERT_NE(module, nullptr) << name.toStdString();
        EXPECT_FALSE(module->Datasets().isEmpty());
        for (const QString &dataset : module->Datasets())
            EXPECT_FALSE(module->Dataset(dataset).Active());
    }
    EXPECT_EQ(CriaModuloDados(u"TdmNFe"_s, t.db()), nullptr);

    auto integracoes = CriaModuloDados(u"Tdm_Integracoes"_s, t.db());
    EXPECT_THROW(integracoes->Dataset(u"naoExiste"_s), Error);
    auto pda = CriaModuloDados(u"TdmERPPDA"_s, t.db());
    EXPECT_EQ(pda->Dataset(u"adodtsPdas_Pda"_s).sql(), u"select * from PDAS_PDA"_s);
}

TEST(NFeSmallDataModules, ProductionParametersAfterTheServerDate)
{
    TestDatabase t{{app::registerAppSchema},
                   u"CREATE TABLE PCP_PARAM (ID INTEGER NOT NULL, DT_PLANO_FIM DATE, "
                   "PRIMARY KEY (ID))"_s};
    t.db().exec(u"INSERT INTO PCP_PARAM (ID, DT_PLANO_FIM) VALUES (1, ?), (2, ?), (3, ?)"_s,
                {QDate(2026, 6, 9), QDate(2026, 6, 10), QDate(2026, 6, 11)});
    t.db().setFixedClock(QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
    auto pcp = CriaModuloDados(u"Tdm_PCP"_s, t.db());
    db::Dataset &param = pcp->Dataset(u"adodtsParamPCP"_s);
    param.Open();
    ASSERT_EQ(param.RecordCount(), 1);
    EXPECT_EQ(param.FieldByName(u"ID"_s).AsInteger(), 3);
}
