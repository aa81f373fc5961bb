/*
 * Creates each data module of the closed list by class name and checks that its datasets exist but
 * are not open. The order of the list is compared too. A class outside the list gives a null
 * pointer, while an unknown dataset name inside a module throws Error.
 */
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
        (QStringList{u"Tdm_Integracoes"_s, u"TdmERPPDA"_s, u"TdmUSInventario"_s}));
    for (const QString &name : ClassesModulosDados()) {
        auto module = CriaModuloDados(name, t.db());
        // ASSERT stops the test here, because the next lines dereference the pointer.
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
