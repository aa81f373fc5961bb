#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

// Orders with a status, a second status (the electronic document's) and a type, each indexed
// after the company; a seller's and a day's index for the keys a read may leave in its filter.
const char *const schema = R"(
CREATE TABLE PEDIDOS (
  COD_EMP INTEGER NOT NULL,
  NUMERO INTEGER NOT NULL,
  SITUACAO CHAR(1),
  NFE_SITUACAO CHAR(1),
  TIPO CHAR(1),
  COD_VEND INTEGER,
  DATA DATE,
  PRIMARY KEY (COD_EMP, NUMERO)
);
CREATE INDEX PEDIDOS_SITUACAO ON PEDIDOS (COD_EMP, SITUACAO);
CREATE INDEX PEDIDOS_NFE_SITUACAO ON PEDIDOS (COD_EMP, NFE_SITUACAO);
CREATE INDEX PEDIDOS_TIPO ON PEDIDOS (COD_EMP, TIPO);
CREATE INDEX PEDIDOS_VEND ON PEDIDOS (COD_EMP, COD_VEND, DATA);
CREATE INDEX PEDIDOS_DATA ON PEDIDOS (COD_EMP, DATA);
)";

// 300 orders of 30 sellers over 100 days, nine in ten finalised.
void preenche(db::Database &db)
{
    db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                           " WHERE I < 300) INSERT INTO PEDIDOS (COD_EMP, NUMERO, SITUACAO,"
                           " NFE_SITUACAO, TIPO, COD_VEND, DATA) SELECT 1, I,"
                           " CASE WHEN I % 10 = 0 THEN 'A' ELSE 'F' END,"
                           " CASE WHEN I % 10 = 0 THEN '0' ELSE '5' END, 'V', I % 30, ? FROM N"),
            {QDate(2026, 1, 1)});
    db.exec(QStringLiteral("UPDATE PEDIDOS SET DATA = DATA + (NUMERO % 100)"));
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// A status picks a share of the company's rows, as a test for null does: a read bounded by the
// company and a status, which leaves for its filter a seller or a period another index is led
// by, reads all the company's finalised orders where the key would bound them. A type column of
// the same shape is a key. Where nothing but the status narrows, or what the filter keeps is
// bounded from one side only (every numbered order, all orders since a day), the status share is
// what the statement asks for. The keys are written "+ 0" so that only the status index serves.
TEST(StatementPlansStatus, TakesAStatusForNoKey)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite's plans do not show what a read leaves for its filter";
    const QDate de(2026, 1, 10);
    const QDate ate(2026, 1, 12);
    struct Caso {
        const char *sql;
        QVariantList valores;
        bool daEmpresa;
    };
    const Caso casos[] = {
        // A seller or a period left in the filter: the status read is reported.
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND SITUACAO = 'F' AND COD_VEND + 0 = ?",
         {1, 7},
         true},
        {"SELECT NUMERO FROM PEDIDOS P WHERE P.COD_EMP = ? AND P.SITUACAO IN ('A', 'F') AND"
         " P.DATA + 0 >= ? AND P.DATA + 0 < ?",
         {1, de, ate},
         true},
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND NFE_SITUACAO = '5' AND"
         " COD_VEND + 0 = ?",
         {1, 7},
         true},
        // The same through a type: a key, so the read is bounded beyond the company.
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND TIPO = 'V' AND COD_VEND + 0 = ?",
         {1, 7},
         false},
        // Nothing narrower than the status: its share is the answer.
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND SITUACAO = 'A'", {1}, false},
        // Bounded from one side: a constant open bound, a period with no end.
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND NFE_SITUACAO IN ('0', '6') AND"
         " NUMERO + 0 > 0",
         {1},
         false},
        {"SELECT NUMERO FROM PEDIDOS WHERE COD_EMP = ? AND SITUACAO = 'A' AND DATA + 0 >= ?",
         {1, de},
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
            const auto scans = check.check(t.db(), comandos, {s("PEDIDOS")},
                                           tarvo::testing::PlanRuns::AlsoGeneric);
            EXPECT_EQ(!scans.empty(), c.daEmpresa)
                << (scans.empty() ? std::string() : scans.front().planLine.toStdString());
            for (const tarvo::testing::PlanScan &scan : scans)
                EXPECT_EQ(scan.table, s("PEDIDOS")) << scan.planLine.toStdString();
        }
}
