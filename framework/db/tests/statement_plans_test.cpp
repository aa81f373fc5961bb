#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE GRANDE (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  TEXTO VARCHAR(25),
  NOME VARCHAR(40),
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX IDX_GRANDE_TEXTO ON GRANDE (COD_EMP, TEXTO);
CREATE TABLE PEQUENA (
  CODIGO INTEGER NOT NULL PRIMARY KEY,
  TEXTO VARCHAR(25)
);
CREATE TABLE PARCELAS (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DT_PAGTO DATE,
  DT_VENCTO DATE,
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX PARCELAS_ABERTAS ON PARCELAS (COD_EMP, DT_PAGTO);
CREATE INDEX PARCELAS_VENCTO ON PARCELAS (DT_VENCTO, COD_EMP);
CREATE TABLE VAZIA (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, CODIGO)
);
)";

// Rows in the big table (PostgreSQL plans a table without rows by no size) and the small one.
void preenche(db::Database &db)
{
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO GRANDE (COD_EMP, CODIGO, TEXTO, NOME)"
                           " SELECT 1, I, 'T' || I, 'NOME' FROM N"));
    db.exec(QStringLiteral("INSERT INTO PEQUENA (CODIGO, TEXTO) VALUES (1, 'A'), (2, 'B')"));
    // Instalments, one in three open.
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO PARCELAS (COD_EMP, CODIGO, DT_PAGTO,"
                           " DT_VENCTO) SELECT 1, I, ?, ? FROM N"),
            {QDate(2026, 1, 5), QDate(2026, 2, 1)});
    db.exec(QStringLiteral("UPDATE PARCELAS SET DT_PAGTO = NULL WHERE CODIGO % 3 = 0"));
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// What the guard counts as reading the big table whole, by the plan the engine gives (on
// PostgreSQL, a database without statistics).
TEST(StatementPlans, FindsTheStatementsThatReadABigTableWhole)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    struct Caso {
        const char *sql;
        QVariantList valores;
        bool varre;
    };
    const Caso casos[] = {
        {"SELECT NOME FROM GRANDE WHERE COD_EMP = ? AND CODIGO = ?", {1, 5}, false},
        {"SELECT NOME FROM GRANDE G WHERE G.COD_EMP = ? AND G.TEXTO = ?", {1, s("X")}, false},
        // A cast of the key, a function of a column, or no condition: every row.
        {"SELECT NOME FROM GRANDE WHERE CAST(CODIGO AS VARCHAR(25)) = ?", {s("5")}, true},
        {"SELECT G.NOME FROM GRANDE AS G WHERE UPPER(G.NOME) = ?", {s("A")}, true},
        // Bounded by the company alone: every row of a one-company database.
        {"SELECT NOME FROM GRANDE WHERE COD_EMP = ? AND CAST(CODIGO AS VARCHAR(25)) = ?",
         {1, s("5")},
         true},
        {"SELECT NOME FROM GRANDE WHERE COD_EMP = ? AND CODIGO > ?", {1, 5}, false},
        // Through the covering index it is still every row.
        {"SELECT COUNT(*) FROM GRANDE", {}, true},
        {"UPDATE GRANDE SET NOME = ? WHERE TEXTO = ?", {s("A"), s("B")}, true},
        // A join on an unindexed column builds an automatic index from the whole table.
        {"SELECT P.TEXTO FROM PEQUENA P JOIN GRANDE G ON G.NOME = P.TEXTO WHERE P.CODIGO = ?",
         {1},
         true},
        // The small table read whole, and a sort, are not the guard's concern.
        {"SELECT G.NOME FROM PEQUENA P LEFT JOIN GRANDE G ON G.COD_EMP = 1 AND G.CODIGO = P.CODIGO"
         " ORDER BY P.TEXTO",
         {},
         false},
        // Read by its key, the small table drives the big one's key.
        {"SELECT G.NOME FROM PEQUENA P JOIN GRANDE G ON G.COD_EMP = 1 AND G.CODIGO = P.CODIGO"
         " WHERE P.CODIGO = ?",
         {3},
         false},
        // A later column of an index, without its leading one, reads the whole index.
        {"SELECT NOME FROM GRANDE WHERE TEXTO = ?", {s("X")}, true},
        {"INSERT INTO GRANDE (COD_EMP, CODIGO) VALUES (?, ?)", {1, 9}, false},
        // The company's highest key is the last entry of its range in the key; the highest of a
        // column no index orders reads the company's rows.
        {"SELECT MAX(CODIGO) FROM GRANDE WHERE COD_EMP = ?", {1}, false},
        {"SELECT COALESCE(MAX(CODIGO), 0) FROM GRANDE WHERE COD_EMP = ?", {1}, false},
        {"SELECT MAX(NOME) FROM GRANDE WHERE COD_EMP = ?", {1}, true},
        // The halves of a UNION give one alias to a small table and to the big one: the small
        // one's read of the company's rows is not the big one's.
        {"SELECT P.CODIGO FROM PARCELAS P WHERE P.COD_EMP = ? AND P.DT_VENCTO > ? UNION"
         " SELECT P.CODIGO FROM GRANDE P WHERE P.COD_EMP = ? AND P.CODIGO = ?",
         {1, QDate(2026, 1, 1), 1, 5},
         false},
        {"SELECT P.CODIGO FROM PARCELAS P WHERE P.COD_EMP = ? AND P.DT_VENCTO > ? UNION"
         " SELECT P.CODIGO FROM GRANDE P WHERE P.COD_EMP = ? AND P.NOME = ?",
         {1, QDate(2026, 1, 1), 1, s("NOME")},
         true},
    };
    for (const Caso &c : casos) {
        const std::vector<db::RecordedStatement> comandos{{s(c.sql), c.valores, 1}};
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(t.db(), comandos, {s("GRANDE")});
        EXPECT_EQ(!scans.empty(), c.varre) << c.sql;
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_EQ(scan.table, s("GRANDE")) << c.sql;
    }
}

// A read or change run for every row is reported; a one-row insert per row is not.
TEST(StatementPlans, ReportsReadsAndChangesRunOncePerRow)
{
    const std::vector<db::RecordedStatement> comandos{
        {s("SELECT NOME FROM GRANDE WHERE CODIGO = ?"), {}, 50},
        {s("UPDATE GRANDE SET NOME = ? WHERE CODIGO = ?"), {}, 50},
        {s("INSERT INTO GRANDE (COD_EMP, CODIGO) VALUES (?, ?)"), {}, 50},
        {s("INSERT INTO PEQUENA (CODIGO) SELECT CODIGO FROM GRANDE WHERE CODIGO = ?"), {}, 50},
        {s("SELECT NOME FROM GRANDE WHERE COD_EMP = ?"), {}, 49},
    };
    const std::vector<db::RecordedStatement> porLinha =
        tarvo::testing::StatementsRunPerRow(comandos, 50);
    ASSERT_EQ(porLinha.size(), 3u);
    EXPECT_TRUE(porLinha[0].sql.startsWith(s("SELECT")));
    EXPECT_TRUE(porLinha[1].sql.startsWith(s("UPDATE")));
    EXPECT_TRUE(porLinha[2].sql.startsWith(s("INSERT INTO PEQUENA")));
}

// PostgreSQL gives a table without rows no size to plan by: the guard says so rather than judge
// its plan. SQLite's plans do not hang on a table's rows.
TEST(StatementPlans, SaysABigTableWithoutRowsCannotBeJudgedOnPostgres)
{
    TestDatabase t(s(schema));
    const std::vector<db::RecordedStatement> comandos{
        {s("SELECT CODIGO FROM VAZIA WHERE COD_EMP = ? AND CODIGO = ?"), {1, 5}, 1}};
    const std::vector<tarvo::testing::PlanScan> scans =
        tarvo::testing::ScansOfBigTables(t.db(), comandos, {s("VAZIA")});
    if (!t.onPostgres()) {
        EXPECT_TRUE(scans.empty());
        return;
    }
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].table, s("VAZIA"));
    EXPECT_TRUE(scans[0].planLine.startsWith(s("no rows"))) << scans[0].planLine.toStdString();
}

// Each read is one failure naming the table and the plan's line, with the statement on one line
// after it, and the case it came from first when given.
TEST(StatementPlans, ReportsEachScanAsOneFailure)
{
    const std::vector<tarvo::testing::PlanScan> scans{
        {QStringLiteral("SELECT *\n  FROM CE_PRODUTOS"), QStringLiteral("CE_PRODUTOS"),
         QStringLiteral("SCAN CE_PRODUTOS")}};
    EXPECT_NONFATAL_FAILURE(
        tarvo::testing::ReportScans(scans),
        "reads CE_PRODUTOS whole (SCAN CE_PRODUTOS)\n  SELECT * FROM CE_PRODUTOS");
    EXPECT_NONFATAL_FAILURE(tarvo::testing::ReportScans(scans, "suggestion"),
                            "suggestion: reads CE_PRODUTOS whole (SCAN CE_PRODUTOS)");
    tarvo::testing::ReportScans({}, "nothing read whole");
}

// The plan PostgreSQL keeps for a prepared statement after its fifth run is planned without the
// values: a test of a value ("? = 0") no longer drops out, and the key beside it is read as a
// filter over the company's rows. Every check asks for the generic plan too unless told to look
// at the first run's alone, and marks the reads only it has. SQLite keeps no generic plan.
TEST(StatementPlans, ChecksTheGenericPlanUnlessToldTheFirstRunsAlone)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const std::vector<db::RecordedStatement> comandos{
        {s("SELECT NOME FROM GRANDE WHERE COD_EMP = ? AND (CODIGO = ? OR ? = 0)"), {1, 5, 5}, 1},
        {s("SELECT NOME FROM GRANDE WHERE COD_EMP = ? AND CODIGO = ?"), {1, 5}, 1}};
    using tarvo::testing::PlanRuns;
    using Check = std::vector<tarvo::testing::PlanScan> (*)(
        db::Database &, const std::vector<db::RecordedStatement> &, const QStringList &, PlanRuns);
    const struct {
        const char *name;
        Check check;
    } checks[] = {
        {"ScansOfBigTables", &tarvo::testing::ScansOfBigTables},
        {"ScansWhenFresh", &tarvo::testing::ScansWhenFresh},
        {"WholeReadsWhenFresh", &tarvo::testing::WholeReadsWhenFresh},
        {"ScansWhenFreshAtAnySize", &tarvo::testing::ScansWhenFreshAtAnySize},
    };
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans each run with its values";
    const bool survey = qEnvironmentVariable("TARVO_PLANOS_GENERICOS") == s("1");
    for (const auto &c : checks) {
        SCOPED_TRACE(c.name);
        const auto primeira = c.check(t.db(), comandos, {s("GRANDE")}, PlanRuns::First);
        if (!survey) {
            EXPECT_TRUE(primeira.empty()) << primeira.front().planLine.toStdString();
        }
        const auto ambos = c.check(t.db(), comandos, {s("GRANDE")}, PlanRuns::AlsoGeneric);
        ASSERT_EQ(ambos.size(), 1u);
        EXPECT_EQ(ambos[0].sql, comandos[0].sql);
        EXPECT_TRUE(ambos[0].planLine.endsWith(s(", generic plan")))
            << ambos[0].planLine.toStdString();
    }
    // Unless told otherwise, a check asks for both.
    const auto habitual = tarvo::testing::ScansWhenFresh(t.db(), comandos, {s("GRANDE")});
    ASSERT_EQ(habitual.size(), 1u);
    EXPECT_TRUE(habitual[0].planLine.endsWith(s(", generic plan")));
    // The survey's switch asks it even of a check told the first run's alone.
    const QByteArray antes = qgetenv("TARVO_PLANOS_GENERICOS");
    qputenv("TARVO_PLANOS_GENERICOS", "1");
    const auto reais =
        tarvo::testing::ScansOfBigTables(t.db(), comandos, {s("GRANDE")}, PlanRuns::First);
    if (antes.isNull())
        qunsetenv("TARVO_PLANOS_GENERICOS");
    else
        qputenv("TARVO_PLANOS_GENERICOS", antes);
    ASSERT_EQ(reais.size(), 1u);
    EXPECT_EQ(reais[0].sql, comandos[0].sql);
    EXPECT_TRUE(reais[0].planLine.endsWith(s(", generic plan"))) << reais[0].planLine.toStdString();
}

// A hashed subplan runs once and keeps its rows in a hash: one read of the company's rows, not
// one per row, though still a whole read where those are asked for. A correlated subplan (here
// numbered before the hashed one) runs again for each row.
TEST(StatementPlans, TellsAHashedSubplanFromOneRunPerRow)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite's plans show no subplans";
    using Check = std::vector<tarvo::testing::PlanScan> (*)(
        db::Database &, const std::vector<db::RecordedStatement> &, const QStringList &,
        tarvo::testing::PlanRuns);
    const char *const emHash = "SELECT P.TEXTO FROM PEQUENA P WHERE P.CODIGO NOT IN"
                               " (SELECT G.CODIGO FROM GRANDE G WHERE G.COD_EMP = ?)";
    const char *const ambos =
        "SELECT P.TEXTO, (SELECT MAX(G2.CODIGO) FROM GRANDE G2 WHERE G2.NOME = P.TEXTO)"
        " FROM PEQUENA P WHERE P.CODIGO NOT IN"
        " (SELECT G.CODIGO FROM GRANDE G WHERE G.COD_EMP = ?)";
    const char *const naLista =
        "SELECT P.TEXTO, P.CODIGO IN"
        " (SELECT G.CODIGO FROM GRANDE G WHERE G.COD_EMP = ?) FROM PEQUENA P";
    const struct {
        const char *name;
        Check check;
        const char *sql;
        int porLinha;         // reads reported once per row
        bool daEmpresaUmaVez; // and the company's rows reported read once
    } casos[] = {
        {"ScansPerRowWhenFresh", &tarvo::testing::ScansPerRowWhenFresh, emHash, 0, false},
        {"ScansPerRowWhenFresh", &tarvo::testing::ScansPerRowWhenFresh, ambos, 1, false},
        {"WholeReadsWhenFresh", &tarvo::testing::WholeReadsWhenFresh, emHash, 0, true},
        {"ScansWhenFresh", &tarvo::testing::ScansWhenFresh, ambos, 1, true},
        // In the select list a hashed subplan says so only in its parent's output.
        {"ScansPerRowWhenFresh", &tarvo::testing::ScansPerRowWhenFresh, naLista, 0, false},
        {"WholeReadsWhenFresh", &tarvo::testing::WholeReadsWhenFresh, naLista, 0, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.sql);
        const std::vector<db::RecordedStatement> comandos{{s(c.sql), {1}, 1}};
        const auto scans =
            c.check(t.db(), comandos, {s("GRANDE")}, tarvo::testing::PlanRuns::AlsoGeneric);
        int porLinha = 0;
        bool daEmpresa = false;
        for (const tarvo::testing::PlanScan &scan : scans) {
            const std::string linha = scan.planLine.toStdString();
            if (scan.planLine.contains(s("once per row"))) {
                ++porLinha;
                // The correlated read, by the unindexed column: not the hashed one.
                EXPECT_TRUE(scan.planLine.startsWith(s("Seq Scan on grande"))) << linha;
            } else {
                EXPECT_TRUE(scan.planLine.contains(s("the company's rows"))) << linha;
                daEmpresa = true;
            }
        }
        EXPECT_EQ(porLinha, c.porLinha);
        EXPECT_EQ(daEmpresa, c.daEmpresaUmaVez);
    }
}

// A test for null (the open instalments) picks a share of the company's rows: a read bounded by
// it and the company alone, which leaves for its filter the due dates another index is led by,
// reads all of the company's open rows where the dates would bound it. Asked for the open rows
// alone, that share is the answer. PostgreSQL's plans show the filter; SQLite's do not.
TEST(StatementPlans, TakesTheOpenRowsForNoKey)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const QDate de(2026, 1, 1);
    const QDate ate(2026, 1, 3);
    struct Caso {
        const char *sql;
        QVariantList valores;
        bool daEmpresaNoSqlite;
        bool daEmpresaNoPostgres;
    };
    const Caso casos[] = {
        {"SELECT DT_VENCTO FROM PARCELAS WHERE COD_EMP = ? AND CODIGO = ?", {1, 5}, false, false},
        {"SELECT CODIGO FROM PARCELAS P WHERE P.COD_EMP = ? AND P.DT_PAGTO IS NULL AND"
         " P.DT_VENCTO >= ? AND P.DT_VENCTO < ?",
         {1, de, ate},
         false,
         true},
        {"SELECT CODIGO FROM PARCELAS WHERE COD_EMP = ? AND DT_PAGTO IS NULL", {1}, false, false},
        {"SELECT CODIGO FROM PARCELAS WHERE COD_EMP = ? AND DT_PAGTO >= ? AND DT_PAGTO < ?",
         {1, de, ate},
         false,
         false},
    };
    using Check = std::vector<tarvo::testing::PlanScan> (*)(
        db::Database &, const std::vector<db::RecordedStatement> &, const QStringList &,
        tarvo::testing::PlanRuns);
    const struct {
        const char *name;
        Check check;
    } checks[] = {
        {"ScansOfBigTables", &tarvo::testing::ScansOfBigTables},
        {"ScansWhenFresh", &tarvo::testing::ScansWhenFresh},
    };
    for (const auto &check : checks)
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(check.name) + ": " + c.sql);
            const std::vector<db::RecordedStatement> comandos{{s(c.sql), c.valores, 1}};
            const auto scans = check.check(t.db(), comandos, {s("PARCELAS")},
                                           tarvo::testing::PlanRuns::AlsoGeneric);
            EXPECT_EQ(!scans.empty(), t.onPostgres() ? c.daEmpresaNoPostgres : c.daEmpresaNoSqlite);
            for (const tarvo::testing::PlanScan &scan : scans)
                EXPECT_EQ(scan.table, s("PARCELAS")) << scan.planLine.toStdString();
        }
}
