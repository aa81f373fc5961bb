// The receivables reports and searches among a company's thousands of customers of twenty
// sellers, never analysed and analysed: each title's customer is read by the customer's whole
// key. Without statistics every index of TCLIENTES led by the company ties with the key and
// the sellers' one (an entry a seller) is a level shallower: all the company's customers were
// read for each title.

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "receivables/comissao_liquidacao.h"
#include "receivables/historico_receber.h"
#include "receivables/razonete_cliente.h"
#include "receivables/relatorios_credito.h"
#include "receivables/relatorios_debitos.h"
#include "receivables/tests/comissao_liquidacao_fixture.h"
#include "receivables/tests/planos_com_estatisticas.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulos_abertos.h"
#include "receivables/titulos_atraso_emissao.h"
#include "receivables/titulos_cliente.h"
#include "receivables/titulos_vencimento.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Customers 5001 to 8000 of company 1, spread over sellers 0 to 19.
void milharesDeClientes(db::Database &db)
{
    // The recursion starts at 5001 and adds rows until X reaches 8000, so 3000 customers go in,
    // 150 to each seller: 5001 % 20 gives seller 1 and 8000 % 20 gives seller 0. Nothing here
    // gathers statistics after the insert. A caller that needs the customers in its plans has to
    // call this before it attaches the recorder, otherwise the bulk insert is recorded as one of
    // the report's statements.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
}

// Counts by stepping through the whole result, because the history searches hand back a command
// (SQL and parameters) instead of rows.
qsizetype linhas(db::Database &db, const ComandoHistorico &c)
{
    QSqlQuery q = db.exec(c.sql, c.params);
    qsizetype n = 0;
    while (q.next())
        ++n;
    return n;
}

// One report under test: a label for the failure trace and a callable that runs it on a fixture.
struct Relatorio {
    const char *what;
    // Returns how much the report found: rows for most entries, a 0 or 1 flag for the customer's
    // totals, filled names for the register. The test requires more than zero, so a filter that
    // matches no fixture data fails instead of passing with plans that prove nothing.
    std::function<qsizetype(receivables::testing::ReportsFixture &)> run;
    // Gathers the customers' statistics first (ReportaPlanosComEstatisticas).
    bool reuneEstatisticas = false;
};

db::RowSet abertos(db::Database &db)
{
    return SP_ERP_CONSTITULOSABERTOS(db, receivables::testing::titulosAbertosDosMeses());
}

// The list is built on the first call and shared afterwards. Its entries hold no state of their
// own: each lambda takes the fixture it is given, so the order of the entries does not matter. To
// cover another report, add an entry whose filter matches rows of ReportsFixture.
const QList<Relatorio> &relatorios()
{
    static const QList<Relatorio> r = {
        {"open titles", [](auto &f) { return abertos(f.db).size(); }, true},
        {"overdue titles",
         [](auto &f) {
             return SelecionaTitulosAtraso(f.db, {.empresa = 1, .base = QDate(2026, 12, 10)})
                 .size();
         },
         true},
        {"titles by issue",
         [](auto &f) {
             return SelecionaTitulosEmissao(f.db, {.empresa = 1,
                                                   .de = QDate(2026, 11, 1),
                                                   .ate = QDate(2026, 11, 30),
                                                   .situacao = 2})
                 .size();
         },
         true},
        {"titles by due date",
         [](auto &f) {
             return SP_ERP_CONSRELTIT_CR_VENCTO(f.db, {.PCOD_EMP = 1,
                                                       .PDT_VECTO_INI = QDate(2026, 12, 1),
                                                       .PDT_VECTO_FIM = QDate(2027, 1, 31)})
                 .size();
         }},
        {"ledger",
         [](auto &f) {
             // Only the company and the dates are set, and one assignment gives the period's end
             // and the base date the same day, 31 December 2026. The other fields keep the
             // defaults of FiltroRazonete.
             FiltroRazonete r;
             r.empresa = 1;
             r.inicio = QDate(2026, 11, 1);
             r.fim = r.dataBase = QDate(2026, 12, 31);
             return MontaRazoneteCliente(f.db, r).size();
         }},
        {"punctuality",
         [](auto &f) {
             return PRC_ERP_CR_ASSIDUIDADE(f.db, {.PCOD_EMP = 1,
                                                  .PSIT_CLI = 2,
                                                  .PQTD_DIAS_INAD = 3,
                                                  .PDT_INI = QDate(2026, 12, 1),
                                                  .PDT_FIM = QDate(2026, 12, 31),
                                                  .PDT_BASE = QDate(2026, 12, 10)})
                 .size();
         },
         true},
        {"largest debtors",
         [](auto &f) {
             return SP_ERP_CONS_CURVAABCMAIORESDEVEDORES(f.db, 1, QDate(2026, 12, 2), 0, 0)
                 .size();
         },
         true},
        {"titles by payment",
         [](auto &f) {
             return PRC_ERP_CONSTITPAGTO_ANALITICO(f.db, {.PCOD_EMP = 1,
                                                          .PCOD_DIV = 0,
                                                          .PVENDEDOR = u"(0)"_s,
                                                          .PDATA_INI = QDate(2026, 12, 1),
                                                          .PDATA_FIM = QDate(2026, 12, 31),
                                                          .PTIPODOCTO = u"00"_s,
                                                          .PBOL = 0,
                                                          .PHAB_VIS_SUP = u"N"_s,
                                                          .PCOD_USER = 1})
                 .size();
         },
         true},
        {"customer's totals",
         [](auto &f) {
             // This routine returns one structure and not a list, so the result is turned into a
             // count: 1 when the permanent credit limit came back above zero, 0 otherwise. A
             // customer without a limit in the fixture would therefore fail the test.
             const ConsCRCliente c = SP_ERP_CONS_CR_CLIENTE(f.db, 1, 0, QDate(2026, 12, 10), 10);
             return qsizetype(c.vlrLimCredPerm > 0 ? 1 : 0);
         }},
        {"deleted titles",
         [](auto &f) {
             // The search below reads the deleted history, so a copy of title 100 has to be put
             // there first. The copy is made while the recorder is attached, and its statements
             // are examined along with those of the search.
             SP_ERP_INSERE_TITULO_EXC_CR(f.db, {.PCOD_EMP = 1,
                                                .PCOD_DIV = 1,
                                                .PTITULO = 100,
                                                .PSEQ = 1,
                                                .PTIPO = u"NF"_s,
                                                .PSERIE = u"1"_s,
                                                .PUSUARIO = u"ANA"_s,
                                                .PMOTIVO = u"TESTE"_s});
             // Option 0 searches by title, here for the text 100, the title copied just above.
             FiltroTitulosExc e;
             e.empresa = 1;
             e.opcao = 0;
             e.texto = u"100"_s;
             return linhas(f.db, PesquisaTitulosExc(f.db, e));
         }},
        {"register's titles",
         [](auto &f) {
             // The register is exercised through its dataset, not through a report function.
             // Reading NOME_CLI on each row is the point of the loop, since opening the dataset
             // alone would not ask for the customer's name. Only filled names are counted, so
             // titles whose customer is not found do not help the entry pass.
             Tdm_crp crp{f.db};
             db::Dataset &d = crp.tb_titulo;
             d.setSql(u"select * from CR_TITULO WHERE COD_EMP = ? ORDER BY TITULO"_s);
             d.setParams({1});
             d.Open();
             qsizetype nomes = 0;
             for (d.First(); !d.Eof(); d.Next())
                 nomes += d.FieldByName(u"NOME_CLI"_s).AsString().isEmpty() ? 0 : 1;
             return nomes;
         }},
    };
    return r;
}

TEST(LeituraClientesReceber, EachReportReadsItsTitlesCustomersByTheirKeyAmongThousands)
{
    // Each report gets a fixture of its own. The history copy made by one entry, or the statistics
    // gathered after another, therefore cannot change the plans or the counts of the next.
    for (const Relatorio &r : relatorios()) {
        SCOPED_TRACE(r.what);
        receivables::testing::ReportsFixture f;
        f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                  " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S')"_s);
        f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS) VALUES"
                  " (1, 1, '30/60', 2)"_s);
        // Gives every title the payment condition inserted just above, so a report that joins
        // titles to TCPG finds its row.
        f.db.exec(u"UPDATE CR_TITULO SET COD_PAGTO = 1"_s);
        milharesDeClientes(f.db);
        // Attached only after all the data is in, so the recorded list holds the report's
        // statements and none of the setup.
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const qsizetype n = r.run(f);
        // Detached before the helpers below use the same connection, so what they execute is not
        // added to the list they are given. It also keeps the database from holding a pointer to
        // the recorder, which is declared after the fixture and destroyed before it.
        f.db.setStatementRecorder(nullptr);
        EXPECT_GT(n, 0);
        // Both helpers receive the recorded statements, not the report itself, so the report runs
        // once. The flag decides whether the customers' statistics are gathered first or the plans
        // are examined fresh and then analysed for TCLIENTES.
        if (r.reuneEstatisticas)
            receivables::testing::ReportaPlanosComEstatisticas(f.db, gravador.statements(),
                                                                r.what);
        else
            tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(),
                                                         {u"TCLIENTES"_s}, r.what);
    }
}

TEST(LeituraClientesReceber, TheSettledCommissionsReadTheirCustomersByTheirKey)
{
    receivables::testing::ComissaoFixture f;
    milharesDeClientes(f.db);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // The exact count matters here: the 3000 added customers have no commissions, so the query
    // must still give the fixture's 3 rows.
    EXPECT_EQ(f.consulta(0).size(), 3);
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "settled commissions");
}

} // namespace
