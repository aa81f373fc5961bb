// A load's manifest under the statement-plan guard: its totals and its documents read the load's
// invoices from the load, never the company's invoices first, over many invoices of the company.

#include "nfe/mdfe_routines.h"
#include "nfe/tests/mdfe_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct CargaComMuitasNotas : MdfeFixture {
    int carga = 0;
    CargaComMuitasNotas()
    {
        carga = addCarga(15, {100, 200});
        // Invoices of the branch on no load, numbered above the fixture's.
        db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
                  " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_NF)"
                  " SELECT 1, 1, 100000 + I, 100000 + I, '1', 10 FROM N"_s);
    }
    void semVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_FALSE(comandos.empty());
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::ScansOfBigTables(db(), comandos, {u"NF_LANC"_s}))
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
    }
};

} // namespace

TEST(MdfeCargaPlanos, TheLoadsTotalsAndDocumentsAreReadFromTheLoad)
{
    CargaComMuitasNotas x;
    db::StatementRecorder gravador;
    x.db().setStatementRecorder(&gravador);
    const TotaisCargaMDFe totais = TotaisDaCargaMDFe(x.db(), 1, x.carga);
    const db::RowSet docs = PRC_NFE_CONS_DOCS_MDFE(x.db(), 1, 1, 15, x.carga);
    x.db().setStatementRecorder(nullptr);
    EXPECT_EQ(totais.qtdNFe, 2);
    EXPECT_DOUBLE_EQ(totais.valor, 300.0);
    EXPECT_EQ(docs.size(), 2);
    x.semVarredura(gravador.statements());
}
