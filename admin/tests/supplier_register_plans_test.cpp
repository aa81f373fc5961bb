// The suppliers register over a company of 20,000 suppliers: its look-ups and its save read
// the supplier tables by their keys, never whole.

#include "admin/cadastro_fornecedores.h"
#include "admin/cadastro_geografia.h"
#include "admin/tests/master_registers_fixture.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Large enough for reading a table whole to stand apart from reading it by key; the three supplier
// tables get this many rows each.
constexpr int kFornecedores = 20000;

struct SupplierPlans : admin::testing::MasterRegisters {
    SupplierPlans()
    {
        concede(DireitoCadastroFornecedores());
        concede(DireitoPostsFornecedor());
        concede(DireitoCadastroCidades());
        // City 5 is used by every supplier below and city 6 by none, so deleting them takes the
        // refused and the accepted path.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (1, 6, 'SUMARE', 'SP')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS')"_s);
        // The documents are '9' followed by the supplier's number, so none equals the one the test
        // asks about and the duplicate look-up has to come back empty.
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ,"
                " CIDADE, CPG, UF, IE, ENDERECO, ATIVO) SELECT 1, I, 'FORNECEDOR ' || I, 'F' || I,"
                " '9' || I, 5, 3, 'SP', 'ISENTO', 'RUA', 'S' FROM N"_s,
                {kFornecedores});
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO TFORNECEDOR_CONTATO (COD_EMP, COD_FORN, NOME, FONE, CPG) SELECT 1,"
                " I, 'CONTATO', '1', 3 FROM N"_s,
                {kFornecedores});
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                " INSERT INTO TFORNECEDOR_RELACIONAMENTO (COD_EMP, COD_FORN, COD_MSG, USUARIO,"
                " DATAHORA, MSG) SELECT 1, I, 1, 7, CURRENT_TIMESTAMP, 'POST' FROM N"_s,
                {kFornecedores});
    }
};

} // namespace

TEST_F(SupplierPlans, LookupsAndTheSaveReadNoSupplierTableWhole)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Dereferenced without a check because the fixture has created supplier 777.
    CadastroFornecedor f = *LeCadastroFornecedor(db, 1, 777);
    // The generated document '9777' is neither a CNPJ nor a CPF and would be refused, so a valid
    // one is set before the save.
    f.cnpj = u"11222333000181"_s;
    f.ie = u"110042490114"_s;
    // A new post makes the save touch the posts table as well, bringing its statements under the
    // same check.
    f.novosPosts << u"Visita"_s;
    EXPECT_EQ(AvisoDocumentoDuplicado(db, 1, f), QString());
    GravaFornecedorCadastro(db, f, 1, ana);
    TextoPostsFornecedor(db, 1, 777);
    EXPECT_FALSE(refusal([&] { ExcluiCidadeCadastro(db, 1, 5, ana); }).isEmpty());
    // No supplier lives in this city, so the search for one finds no early match to stop at;
    // without a usable index it would go through the whole table.
    ExcluiCidadeCadastro(db, 1, 6, ana);
    // Recording ends here, so the plan check works on the register's own statements.
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(
        db, gravador.statements(),
        {u"TFORNECEDOR"_s, u"TFORNECEDOR_CONTATO"_s, u"TFORNECEDOR_RELACIONAMENTO"_s}));
}
