#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

// Payables' instalments: the company as COD_EMPR, partial indexes of the open rows.
const char *const schema = R"(
CREATE TABLE PAGAR (
  COD_EMPR INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  DT_PAGTO DATE,
  DT_VENCTO DATE,
  NOME VARCHAR(40),
  PRIMARY KEY (COD_EMPR, CODIGO)
);
CREATE INDEX PAGAR_CREDOR_EM_ABERTO ON PAGAR (COD_EMPR, COD_FORN) WHERE DT_PAGTO IS NULL;
CREATE INDEX PAGAR_VENCTO ON PAGAR (DT_VENCTO, COD_EMPR);
CREATE TABLE LIQUIDAR (
  COD_EMPR INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DT_PAGTO DATE,
  DT_VENCTO DATE,
  PRIMARY KEY (COD_EMPR, CODIGO)
);
CREATE INDEX LIQUIDAR_PAGAS ON LIQUIDAR (COD_EMPR, DT_PAGTO, DT_VENCTO) WHERE DT_PAGTO IS NOT NULL;
CREATE INDEX LIQUIDAR_VENCIMENTO ON LIQUIDAR (COD_EMPR, DT_VENCTO) WHERE DT_VENCTO IS NOT NULL;
)";

// 300 instalments of company 1, one in three open.
void preenche(db::Database &db)
{
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO PAGAR (COD_EMPR, CODIGO, COD_FORN,"
                           " DT_PAGTO, DT_VENCTO, NOME) SELECT 1, I, I % 7, ?, ?, 'N' || I"
                           " FROM N"),
            {QDate(2026, 1, 5), QDate(2026, 2, 1)});
    db.exec(QStringLiteral("UPDATE PAGAR SET DT_PAGTO = NULL WHERE CODIGO % 3 = 0"));
    // 300 more due over two months, none paid yet (a new company's).
    db.exec(QStringLiteral("INSERT INTO LIQUIDAR (COD_EMPR, CODIGO, DT_PAGTO, DT_VENCTO)"
                           " SELECT COD_EMPR, CODIGO, NULL, DT_VENCTO FROM PAGAR"));
    db.exec(QStringLiteral("UPDATE LIQUIDAR SET DT_VENCTO = ? WHERE CODIGO % 2 = 0"),
            {QDate(2026, 3, 1)});
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Check = std::vector<tarvo::testing::PlanScan> (*)(db::Database &,
                                                        const std::vector<db::RecordedStatement> &,
                                                        const QStringList &,
                                                        tarvo::testing::PlanRuns);

} // namespace

// Payables name their company COD_EMPR, and a partial index of the open rows holds a share of
// the company's rows, as a test for null picks: read by the company alone through it, the open
// rows are the answer unless the filter keeps a key another index is led by.
TEST(StatementPlansPayables, TakesCodEmprForTheCompanyAndAPartialIndexForItsOpenRows)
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
        {"SELECT DT_VENCTO FROM PAGAR WHERE COD_EMPR = ? AND CODIGO = ?", {1, 5}, false, false},
        {"SELECT DT_VENCTO FROM PAGAR WHERE COD_EMPR = ? AND CAST(CODIGO AS VARCHAR(25)) = ?",
         {1, s("5")},
         true,
         true},
        {"SELECT CODIGO FROM PAGAR WHERE COD_EMPR = ? AND COD_FORN = ? AND DT_PAGTO IS NULL",
         {1, 3},
         false,
         false},
        {"SELECT CODIGO FROM PAGAR WHERE COD_EMPR = ? AND DT_PAGTO IS NULL", {1}, false, false},
        {"SELECT CODIGO FROM PAGAR P WHERE P.COD_EMPR = ? AND P.DT_PAGTO IS NULL AND"
         " P.DT_VENCTO >= ? AND P.DT_VENCTO < ?",
         {1, de, ate},
         false,
         true},
    };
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
            const auto scans =
                check.check(t.db(), comandos, {s("PAGAR")}, tarvo::testing::PlanRuns::AlsoGeneric);
            EXPECT_EQ(!scans.empty(), t.onPostgres() ? c.daEmpresaNoPostgres : c.daEmpresaNoSqlite);
            for (const tarvo::testing::PlanScan &scan : scans)
                EXPECT_EQ(scan.table, s("PAGAR")) << scan.planLine.toStdString();
        }
}

// A nested loop's inner side kept in a Materialize is read once and handed out again from
// memory for each outer row; without the Materialize it is read again for each of them.
TEST(StatementPlansPayables, TakesAMaterialisedInnerSideForOneRead)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite's plans show no Materialize";
    // Every row against the company's rows, on a test no index serves: only a nested loop
    // joins them. With a Materialize the company's rows are its inner side; without one the
    // planner reads them first and the whole table again for each.
    const char *const sql = "SELECT COUNT(*) FROM PAGAR A JOIN PAGAR B ON B.NOME <> A.NOME"
                            " WHERE B.COD_EMPR = ?";
    const std::vector<db::RecordedStatement> comandos{{s(sql), {1}, 1}};
    const struct {
        const char *material;
        bool porLinha;
    } casos[] = {{"on", false}, {"off", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string("enable_material = ") + c.material);
        t.db().exec(s("SET enable_material = ") + s(c.material));
        const auto scans = tarvo::testing::ScansPerRowWhenFresh(
            t.db(), comandos, {s("PAGAR")}, tarvo::testing::PlanRuns::AlsoGeneric);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("once per row"))) << scan.planLine.toStdString();
        EXPECT_EQ(!scans.empty(), c.porLinha);
    }
    t.db().exec(s("RESET enable_material"));
}

// The paid instalments of a span of due dates, through an index of the paid ones led by the
// payment date: the due dates stand past it and bound nothing, so the read walks all of the
// company's paid instalments where the due dates' index would bound it. PostgreSQL's plans show
// the due dates in the index condition; SQLite's show no more than the company.
TEST(StatementPlansPayables, TakesADueDatePastThePaymentDateForNoBound)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    const QDate de(2026, 2, 1);
    const QDate ate(2026, 2, 2);
    // Its indexes as the schema made them, on the empty table: a copy of the test's database
    // handed on emptied has them rebuilt, which the planner then sizes otherwise.
    if (t.onPostgres())
        t.db().exec(s("UPDATE pg_class SET reltuples = 0, relpages = 1 WHERE oid IN (SELECT"
                      " indexrelid FROM pg_index WHERE indrelid = CAST('liquidar' AS regclass))"));
    const struct {
        const char *sql;
        QVariantList valores;
        bool daEmpresaNoPostgres;
    } casos[] = {
        {"SELECT CODIGO FROM LIQUIDAR WHERE COD_EMPR = ? AND DT_PAGTO IS NOT NULL AND"
         " DT_VENCTO >= ? AND DT_VENCTO < ?",
         {1, de, ate},
         true},
        // Paid, written so it bounds no index: the due dates' index alone serves.
        {"SELECT CODIGO FROM LIQUIDAR WHERE COD_EMPR = ? AND"
         " CASE WHEN DT_PAGTO IS NULL THEN 0 ELSE 1 END = 1 AND DT_VENCTO >= ? AND DT_VENCTO < ?",
         {1, de, ate},
         false},
        {"SELECT CODIGO FROM LIQUIDAR WHERE COD_EMPR = ? AND DT_PAGTO >= ? AND DT_PAGTO < ?",
         {1, de, ate},
         false},
        // All of the company's paid ones are the answer.
        {"SELECT CODIGO FROM LIQUIDAR WHERE COD_EMPR = ? AND DT_PAGTO IS NOT NULL", {1}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        const std::vector<db::RecordedStatement> comandos{{s(c.sql), c.valores, 1}};
        const auto scans = tarvo::testing::ScansOfBigTables(t.db(), comandos, {s("LIQUIDAR")},
                                                            tarvo::testing::PlanRuns::AlsoGeneric);
        EXPECT_EQ(!scans.empty(), t.onPostgres() && c.daEmpresaNoPostgres);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("liquidar_pagas"))) << scan.planLine.toStdString();
    }
}
