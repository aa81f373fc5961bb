// The sellers register over a company of 20,000 sellers and as many customers: the handheld
// check, the save and the deletion's customer check read by keys, never a table whole.

#include "admin/cadastro_vendedores.h"
#include "admin/tests/master_registers_fixture.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Bound as the limit of the recursive queries, which count from 1 up to and including this number.
constexpr int kLinhas = 20000;

struct SellerPlans : admin::testing::MasterRegisters {
    SellerPlans()
    {
        concede(DireitoCadastroVendedores());
        // The sellers below hold handhelds '1' to '20000', so P9 is free and the new seller can be
        // saved with it.
        db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, 'P9', 'COLETOR')"_s);
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, HAB_PDA, ID_PDA)"
                " SELECT 1, I, 'VENDEDOR ' || I, 'S', 'S', CAST(I AS VARCHAR(5)) FROM N"_s,
                {kLinhas});
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, VENDEDOR) SELECT 1, I, I FROM N"_s,
                {kLinhas});
    }
};

} // namespace

TEST_F(SellerPlans, TheSaveAndTheDeletionReadNoBigTableWhole)
{
    db::StatementRecorder gravador;
    // Attached after the fixture has loaded its rows, so those bulk inserts are not among the
    // judged statements.
    db.setStatementRecorder(&gravador);
    CadastroVendedor v;
    v.nome = u"NOVO"_s;
    v.habPda = u"S"_s;
    v.idPda = u"P9"_s;
    const int cod = GravaVendedor(db, v, 1, ana, QString());
    v.codVend = cod;
    v.nome = u"NOVO ALTERADO"_s;
    GravaVendedor(db, v, 1, ana, QString());
    EXPECT_FALSE(refusal([&] { ExcluiVendedor(db, 1, 777, ana); }).isEmpty());
    ExcluiVendedor(db, 1, cod, ana);
    // Detached before the plans are examined, and before the local recorder goes out of scope
    // while db still points to it.
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(
        db, gravador.statements(), tarvo::testing::LargeTables() + QStringList{u"VD_VENDEDOR"_s}));
}
