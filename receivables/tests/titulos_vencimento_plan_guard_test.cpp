// The receivable title reports' reads over 20,000 titles of one company (40,000 instalments,
// most paid): by due date, overdue at a base date and by issue date, none may read the titles
// or the instalments whole.

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/titulos_atraso_emissao.h"
#include "receivables/titulos_vencimento.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTitulos = 20000;

// Titles issued over four years from 01/01/2023, fourteen a day, for 200 customers; two
// instalments each, 30 and 60 days on, paid when due before 01/12/2026.
struct Carteira : tarvo::receivables::testing::ReportsFixture {
    Carteira()
    {
        db::Transaction tx(db);
        const bool pg = db.engine() == db::Engine::Postgres;
        const auto dia = [pg](const QString &dias) {
            return pg ? u"CAST(CAST(? AS TIMESTAMP) + ("_s + dias +
                            u") * INTERVAL '1 day' AS TIMESTAMP)"_s
                      : u"DATETIME(?, '+' || ("_s + dias + u") || ' days')"_s;
        };
        const QString serie =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS) VALUES"
                " (1, 1, '30/60', 2)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLOS')"_s);
        db.exec(serie + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR,"
                        " CIDADE) SELECT 1, 1000 + I, 'CLIENTE ' || I, 3, 5 FROM N"_s,
                {200});
        const QDateTime inicio(QDate(2023, 1, 1), QTime(0, 0));
        db.exec(serie +
                    u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                    " DATA, VALOR, COD_VEND, SITUACAO, OPERACAO, COD_PAGTO) SELECT 1, 1,"
                    " 1000 + I, 'NF', '1', 1000 + I % 200 + 1, "_s +
                    dia(u"I / 14"_s) + u", 100, 3, 'A', 'V', 1 FROM N"_s,
                {kTitulos, inicio});
        for (int parcela : {1, 2}) {
            const QString vencto = dia(u"I / 14 + "_s + QString::number(30 * parcela));
            db.exec(serie +
                        u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                        " PARCELA, DT_VECTO, VR_PAR, DT_PAGTO) SELECT 1, 1, 1000 + I, 'NF',"
                        " '1', ?, "_s +
                        vencto + u", 50, CASE WHEN "_s + vencto + u" < ? THEN "_s + vencto +
                        u" END FROM N"_s,
                    {kTitulos, parcela, inicio, inicio, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                     inicio});
        }
        tx.commit();
    }
};

} // namespace

TEST(GuardaPlanosTitulosReceber, DueOverdueAndByIssueReadsReadNoTitlesWhole)
{
    Carteira c;
    db::Database &db = c.db;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    SP_ERP_CONSRELTIT_CR_VENCTO_Args a{
        .PCOD_EMP = 1, .PDT_VECTO_INI = QDate(2026, 12, 1), .PDT_VECTO_FIM = QDate(2026, 12, 31)};
    const qsizetype porVencimento = SP_ERP_CONSRELTIT_CR_VENCTO(db, a).size();
    a.PSIT_TIT = u"2"_s;
    const qsizetype porVendedor = PRC_ERP_TITVENC_VEND(db, a).size();
    const qsizetype atrasadas =
        SelecionaTitulosAtraso(db, {.empresa = 1, .base = QDate(2026, 12, 10)}).size();
    const qsizetype porEmissao =
        SelecionaTitulosEmissao(
            db, {.empresa = 1, .de = QDate(2026, 10, 1), .ate = QDate(2026, 10, 31), .situacao = 2})
            .size();
    db.setStatementRecorder(nullptr);
    EXPECT_GT(porVencimento, 0);
    EXPECT_GT(porVendedor, porVencimento);
    EXPECT_GT(atrasadas, 0);
    EXPECT_GT(porEmissao, 0);

    const QStringList grandes{u"CR_TITULO"_s, u"CR_PARCELAS"_s};
    const auto comandos = gravador.statements();
    for (const auto &v : tarvo::testing::ScansWhenFresh(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &s : tarvo::testing::StatementsRunPerRow(comandos, 20))
        ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(s.sql).toStdString();
}
