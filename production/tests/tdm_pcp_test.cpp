// The production data module: made with the main window and freed with it, its parameter
// dataset listing the sets whose final date is after the server's day.

#include "production/tdm_pcp.h"

#include "producao_fixture.h"

#include "framework/db/dataset_field.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

TEST(TdmPCP, LivesWithItsOwnerAndListsTheSetsStillCurrent)
{
    ProducaoFixture f;
    for (int cod : {1, 2, 3})
        f.db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                  " DT_PLANO_FIM) VALUES (1, 1, ?, ?, ?, ?)"_s,
                  {cod, u"P%1"_s.arg(cod), QDateTime(kHoje.addDays(-30), QTime()),
                   QDateTime(kHoje.addDays(cod == 3 ? 3 : -cod), QTime())});
    auto dono = std::make_unique<QObject>();
    Tdm_PCP &dm = CriaDmPCP(f.db, *dono);
    EXPECT_EQ(dmPCP(), &dm);
    for (db::Dataset *d : {&dm.adoqrySelect, &dm.adodtsPesqPT, &dm.adodtsLckParamPCP})
        EXPECT_FALSE(d->Active());
    dm.adodtsPesqPT.Open();
    EXPECT_EQ(dm.adodtsPesqPT.RecordCount(), 0);
    dm.adodtsLckParamPCP.Open();
    ASSERT_EQ(dm.adodtsLckParamPCP.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsLckParamPCP.FieldByName(u"COD_PARAM"_s).AsInteger(), 3);
    dono.reset();
    EXPECT_EQ(dmPCP(), nullptr);
}

} // namespace
