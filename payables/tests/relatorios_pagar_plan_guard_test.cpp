// The open and overdue payable title reads over 20,000 titles of one company (40,000
// instalments, most paid): every statement recorded, none may read the titles or the
// instalments whole.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "payables/analise_semanal_cp.h"
#include "payables/gerencial_centro_custo.h"
#include "payables/payables_schema.h"
#include "payables/relatorios_pagar.h"
#include "payables/tests/fornecedores_da_empresa.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Also bound as the upper end of the number series, so it sets how many titles, and twice as many
// instalments, are inserted.
constexpr int kTitulos = 20000;

struct Carteira {
    // TFORNECEDOR is created by the fixture's own SQL beside the two registered schemas, with only
    // the columns the first reads need; tests that need RAZAO_SOCIAL add it themselves.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, payables::registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
        " FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    db::Database &db = t.db();

    Carteira()
    {
        // A fixed clock keeps anything counted from today the same on whatever day the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        db::Transaction tx(db);
        const bool pg = db.engine() == db::Engine::Postgres;
        // The day `dias` after the bound date, on either engine.
        const auto dia = [pg](const QString &dias) {
            // `dias` is an SQL expression put in as text, so it is worked out for each row; only
            // the start date is bound, one placeholder per use. The parentheses are needed: in
            // SQLite || binds tighter than +, and I / 14 + 30 must be summed before it is joined
            // to ' days'. In PostgreSQL the inner cast makes the placeholder a date, to which a
            // whole number adds days.
            return pg ? u"CAST(CAST(? AS DATE) + ("_s + dias + u") AS DATE)"_s
                      : u"DATE(?, '+' || ("_s + dias + u") || ' days')"_s;
        };
        // Yields the numbers 1 to the first bound value, so each statement built on it must bind
        // its row count before anything else.
        const QString serie =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        // There is no column list, so the three values follow the order of the CREATE TABLE above.
        // That is why a further column is added by ALTER TABLE only after this constructor has
        // run.
        db.exec(serie + u"INSERT INTO TFORNECEDOR SELECT 1, I, 'FORN ' || I FROM N"_s, {200});
        // Titles issued over four years, fourteen a day; each has two instalments, 30 and 60
        // days on, paid when due before 01/12/2026.
        const QDate inicio(2023, 1, 1);
        // Whole-number division puts fourteen titles on a day. Title 20000 falls 1428 days after
        // 01/01/2023, on 29/11/2026, with supplier 1 (20000 % 200 + 1) and branch 3 (20000 % 3 +
        // 1).
        db.exec(serie +
                    u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO,"
                    " COD_DIV, DT_EMISSAO, VR_TOTAL, FLAG) SELECT 1, I % 200 + 1, I, 'NF',"
                    " I % 3 + 1, "_s +
                    dia(u"I / 14"_s) + u", 100, 'F' FROM N"_s,
                {kTitulos, inicio});
        // Both rounds repeat the titles' supplier expression, so an instalment carries the
        // creditor of its title. Instalment 1 is still open from title 19600 on and instalment 2
        // from title 19180 on: 401 + 821 = 1222 open out of 40,000, few enough for an index to be
        // worth using.
        for (int parcela : {1, 2}) {
            const QString vencto = dia(u"I / 14 + "_s + QString::number(30 * parcela));
            // `vencto` appears three times and brings a placeholder each time, hence the start
            // date bound three times around the 01/12/2026 limit. An instalment due before the
            // limit is paid on its due date; a later one matches no CASE branch and gets a null
            // DT_PAGTO.
            db.exec(serie +
                        u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO,"
                        " PARCELA, VR_PARCELA, DT_VENCTO, DT_PAGTO) SELECT 1, I % 200 + 1,"
                        " I, 'NF', ?, 50, "_s +
                        vencto + u", CASE WHEN "_s + vencto + u" < ? THEN "_s + vencto +
                        u" END FROM N"_s,
                    {kTitulos, parcela, inicio, inicio, QDate(2026, 12, 1), inicio});
        }
        tx.commit();
    }
};

} // namespace

TEST(GuardaPlanosTitulosPagar, OpenAndOverdueReadsReadNoTitlesWhole)
{
    Carteira c;
    db::Database &db = c.db;
    db::StatementRecorder gravador;
    // The database keeps a pointer to this local recorder, so it is detached once the reads are
    // done: before the plan checks use the same database, and before the recorder goes out of
    // scope.
    db.setStatementRecorder(&gravador);
    payables::SP_ERP_CONS_TIT_PG_ABERTOS_Args a{.PCOD_EMP = 1,
                                                .PDT_INI = QDate(2026, 12, 1),
                                                .PDT_FINAL = QDate(2026, 12, 31),
                                                .PTIPO_DATA = 1};
    const qsizetype porVencimento = payables::SP_ERP_CONS_TIT_PG_ABERTOS(db, a).size();
    // The same read again, now for supplier 7 alone. The count of three statements below relies on
    // the filters not changing the SQL text.
    a.PTIPO = 1;
    a.PCOD_FILTRO = 7;
    payables::SP_ERP_CONS_TIT_PG_ABERTOS(db, a);
    a.PTIPO = 0;
    a.PCOD_FILTRO = 0;
    // Now by issue date. Of the titles issued in October only second instalments are open, from
    // those issued on 02/10 (due 01/12) onwards; a title of 01/10 had its second one due and paid
    // on 30/11.
    a.PTIPO_DATA = 0;
    a.PDT_INI = QDate(2026, 10, 1);
    a.PDT_FINAL = QDate(2026, 10, 31);
    const qsizetype porEmissao = payables::SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(db, a).size();
    const qsizetype atrasadas =
        payables::SP_ERP_CONS_TIT_PG_ATRASO(db, {.PCOD_EMP = 1, .PDT_BASE = QDate(2026, 12, 10)})
            .size();
    db.setStatementRecorder(nullptr);
    // A period that matched nothing would say little about the reads, so each one must return rows
    // before its plan is judged.
    EXPECT_GT(porVencimento, 0);
    EXPECT_GT(porEmissao, 0);
    EXPECT_GT(atrasadas, 0);

    const QStringList grandes = tarvo::testing::LargeTables();
    const auto comandos = gravador.statements();
    ASSERT_EQ(comandos.size(), 3u); // the open read (twice), the general one, the overdue one
    // The plans are judged twice, without statistics and then with statistics of size, because a
    // planner may pick an index in one case and a whole read in the other.
    for (const auto &v : tarvo::testing::ScansWhenFresh(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    // A lookup by index sent once for each title would pass both plan checks, so repeated runs are
    // looked for separately. The open read's own two runs stay well below the 20 given here.
    for (const auto &s : tarvo::testing::StatementsRunPerRow(comandos, 20))
        ADD_FAILURE() << "run per row: " << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST(GuardaPlanosTitulosPagar, ManagementReadsOfAPeriodReadNoTitlesWhole)
{
    Carteira c;
    db::Database &db = c.db;
    db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES (1, 1, 'ADM'),"
            " (1, 2, 'OBRAS'), (1, 3, 'VENDAS')"_s);
    // Spreads the titles evenly over the three centres just inserted: title 500 goes to 500 % 3 +
    // 1 = 3. It runs before the recorder is attached, so this update, which does touch every
    // title, is not among the statements judged.
    db.exec(u"UPDATE CP_TITULOS SET COD_CUSTOS = TITULO % 3 + 1"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    payables::PRC_ERP_GERENCIAL_CENTRODECUSTO_Args a{.PCOD_EMP = 1,
                                                     .PCENTROCUSTO = u"(000)"_s,
                                                     .PDATA_INI = QDate(2026, 10, 1),
                                                     .PDATA_FIM = QDate(2026, 11, 30),
                                                     .PCOMPARA = u"S"_s,
                                                     .PPERIODO = 0,
                                                     .PDATA_INI_COMP = QDate(2025, 10, 1),
                                                     .PDATA_FIM_COMP = QDate(2026, 9, 30)};
    qsizetype linhas = 0;
    // Three date bases, by payment, due and issue date. The last also swaps the "(000)" that takes
    // in every centre for the list (2,3), so both forms of the centre filter are run.
    for (const auto &[regime, base] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) {
        a.PREGIME = regime;
        a.PTIPO_DATA_COMPET = base;
        a.PCENTROCUSTO = base == 1 ? u"(2,3)"_s : u"(000)"_s;
        linhas += payables::PRC_ERP_GERENCIAL_CENTRODECUSTO(db, a).size();
    }
    db.setStatementRecorder(nullptr);
    // Centres times periods for each round: three centres over the period and its comparison,
    // twice, then two centres over both, 6 + 6 + 4 = 16.
    EXPECT_EQ(linhas, 3 * 2 + 3 * 2 + 2 * 2);

    const QStringList grandes = tarvo::testing::LargeTables();
    const auto comandos = gravador.statements();
    ASSERT_EQ(comandos.size(), 3u); // by payment, due and issue date, each read twice
    for (const auto &v : tarvo::testing::ScansWhenFresh(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
}

TEST(GuardaPlanosTitulosPagar, WeeklyReadsOfASpanReadNoTitlesWhole)
{
    Carteira c;
    db::Database &db = c.db;
    // The creditor's corporate name the weekly report prints.
    db.exec(u"ALTER TABLE TFORNECEDOR ADD COLUMN RAZAO_SOCIAL VARCHAR(50)"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    qsizetype linhas = 0;
    for (int situacao : {0, 2}) {
        // The week straddles the portfolio's limit: instalments due up to 30/11 are paid and those
        // due on 01/12 are open, so it holds both kinds.
        const payables::PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args a{.PCOD_EMP = 1,
                                                              .PCOD_DIV = u"(000)"_s,
                                                              .PDT_INI = QDate(2026, 11, 25),
                                                              .PDT_FIM = QDate(2026, 12, 1),
                                                              .PSITUACAO = situacao};
        linhas += payables::PRC_ERP_REL_ANALISE_SEM_TIT_CP(db, a).size();
        linhas += payables::PRC_ERP_REL_ANALISE_SEM_AVG_DESPFORN(db, a).size();
    }
    db.setStatementRecorder(nullptr);
    // This is the sum of four reads, so it shows that at least one returned rows, not that each
    // did.
    EXPECT_GT(linhas, 0);

    const QStringList grandes = tarvo::testing::LargeTables();
    const auto comandos = gravador.statements();
    for (const auto &v : tarvo::testing::ScansWhenFresh(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString() << " read whole: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const auto &v : tarvo::testing::ScansOfBigTables(db, comandos, grandes))
        ADD_FAILURE() << v.table.toStdString()
                      << " read whole with statistics of size: " << v.planLine.toStdString()
                      << "\n  " << tarvo::testing::OneLine(v.sql).toStdString();
}

// The company's 3,000 suppliers of five cities, the register as purchasing declares it
// (fornecedoresDaEmpresa): each title's creditor read by its code never analysed, in the first
// run's plan and the reused one, and analysed. By the company alone every index led by it ties
// with the key, and the cities' (one entry a city, a level shallower) was read whole for each
// title.
TEST(GuardaPlanosTitulosPagar, EachTitlesCreditorIsReadByItsCode)
{
    Carteira c;
    db::Database &db = c.db;
    db.exec(u"ALTER TABLE TFORNECEDOR ADD COLUMN RAZAO_SOCIAL VARCHAR(50)"_s);
    payables::testing::fornecedoresDaEmpresa(db);
    // Both updates use one formula, so an instalment keeps the creditor of its title: title 20000
    // and its instalments move to 1 + 20000 % 3000 = 2001.
    db.exec(u"UPDATE CP_TITULOS SET COD_FORN = 1 + TITULO % 3000"_s);
    db.exec(u"UPDATE CP_PARCELAS SET COD_FORN = 1 + COD_TITULO % 3000"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    payables::SP_ERP_CONS_TIT_PG_ABERTOS_Args a{.PCOD_EMP = 1,
                                                .PDT_INI = QDate(2026, 12, 1),
                                                .PDT_FINAL = QDate(2026, 12, 31),
                                                .PTIPO_DATA = 1};
    qsizetype linhas = payables::SP_ERP_CONS_TIT_PG_ABERTOS(db, a).size();
    a.PTIPO_DATA = 0;
    a.PDT_INI = QDate(2026, 10, 1);
    a.PDT_FINAL = QDate(2026, 10, 31);
    linhas += payables::SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(db, a).size();
    linhas +=
        payables::SP_ERP_CONS_TIT_PG_ATRASO(db, {.PCOD_EMP = 1, .PDT_BASE = QDate(2026, 12, 10)})
            .size();
    const payables::PRC_ERP_REL_ANALISE_SEM_TIT_CP_Args semana{.PCOD_EMP = 1,
                                                               .PCOD_DIV = u"(000)"_s,
                                                               .PDT_INI = QDate(2026, 11, 25),
                                                               .PDT_FIM = QDate(2026, 12, 1),
                                                               .PSITUACAO = 0};
    linhas += payables::PRC_ERP_REL_ANALISE_SEM_TIT_CP(db, semana).size();
    db.setStatementRecorder(nullptr);
    EXPECT_GT(linhas, 0);
    // Only the suppliers' table is checked here; the tests above watch the titles and instalments.
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, gravador.statements(), fornecedores),
        "creditors");
    // Must stay after the first check, which needs the tables never analysed. The recorder is
    // already detached, so its list still holds just the report reads.
    db::updateStatistics(db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), fornecedores),
        "creditors, analysed");
}
