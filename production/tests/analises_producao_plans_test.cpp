// The production analyses under the statement-plan guard: 20,000 records of 50 posts and 40
// plans over three years. One post's year and one plan's losses are read by their keys.

#include "production/analises_producao.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Also the length of the number series that feeds the inserts, so records, items and inputs have
// one row each per number.
constexpr int kApontamentos = 20000;

TEST(GuardaPlanosAnalisesProducao, APostsYearAndAPlansLossesAreReadByTheirKeys)
{
    ProducaoFixture f;
    {
        // One transaction around the whole load avoids a commit per statement.
        db::Transaction tx(f.db);
        // A recursive series 1, 2, 3 and so on up to the limit; each insert below puts it in front
        // and takes the numbers it needs.
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                          " X < %1) "_s.arg(kApontamentos);
        f.db.exec(n + u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO)"
                      " SELECT 1, 1, X + 10, 'POSTO' FROM N WHERE X <= 50"_s);
        f.db.exec(n + u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                      " DESC_PLANO_PROD) SELECT 1, 1, X, 'PLANO' FROM N WHERE X <= 40"_s);
        // The remainders spread the records evenly: number 1 goes to plan 2 and post 12, number 40
        // to plan 1 and post 51. Plans run from 1 to 40 and posts from 11 to 60, matching the rows
        // inserted above.
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                      " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT) SELECT 1, 1, X, 1 + X % 40,"
                      " 11 + X % 50, ? FROM N"_s,
                  {QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
        // Spread over three years, a day apart.
        f.db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO SET DT_HR_APONT = ? WHERE COD_APONT % 3 = 1"_s,
                  {QDateTime(QDate(2025, 6, 1), QTime(8, 0))});
        // Numbers divisible by 3 keep the 2024 date, so each of the three dates holds about a
        // third. Post 12 in 2025 is left with numbers 1, 151, 301 and so on, 134 of the 20,000.
        f.db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO SET DT_HR_APONT = ? WHERE COD_APONT % 3 = 2"_s,
                  {QDateTime(QDate(2026, 2, 1), QTime(8, 0))});
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                      " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) SELECT 1, 1, X, 10, 'KG', 1, 1"
                      " FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV,"
                      " COD_APONT, COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, 10,"
                      " 30, 'KG', 1, 1 FROM N"_s);
        tx.commit();
    }
    db::StatementRecorder gravador;
    // Attached only after the load, so the inserts are not among the recorded statements.
    f.db.setStatementRecorder(&gravador);
    const db::RowSet evol = PRC_ERP_PCP_EVOL_PROD(f.db, 1, 2025, 0, 12);
    const db::RowSet insumos = PRC_ERP_PCP_EVOL_PERDA(
        f.db, {.PCOD_EMP = 1, .PANO = 2025, .PCOD_POSTO = 12, .PTIPO_PROD = 1});
    const db::RowSet perdas = PRC_ERP_PCP_EST_PERDA(
        f.db, {.PCOD_EMP = 1, .PCOD_PLANO_PROD = 7, .PTIPO_PROD = 1});
    // Detached before the plans are examined, so that work adds nothing to the list, and before
    // the recorder goes out of scope.
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(evol.size(), 1);
    EXPECT_GT(evol.value(0, u"ACUM"_s).toDouble(), 0);
    EXPECT_EQ(insumos.size(), 1);
    EXPECT_FALSE(perdas.isEmpty());
    const QStringList grandes{u"PCP_APONTAMENTO_PRODUCAO"_s, u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s,
                              u"PCP_APONTAMENTO_PRODUCAO_INSUMOS"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    // One statement per analysis; a further query in any of the three would show here.
    EXPECT_EQ(lidos.size(), 3u);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes));
}

} // namespace
