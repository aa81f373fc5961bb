#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

// A column the test's rows hold unique keeps its uniqueness when the guard plans the table as
// over a million rows: a read by it is a key read there, as on a real table of that size.

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE NOTAS (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  NUMERO INTEGER NOT NULL,
  CHAVE VARCHAR(44),
  SITUACAO CHAR(1),
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX NOTAS_NUMERO ON NOTAS (COD_EMP, COD_DIV, SERIE, NUMERO) WHERE NUMERO > 0;
CREATE INDEX NOTAS_CHAVE ON NOTAS (CHAVE);
CREATE INDEX NOTAS_SITUACAO ON NOTAS (SITUACAO);
)";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// 300 notes of one company's branch and series, never analysed: each with its own 44-digit key
// but for one in ten, which has none; three situations.
void preenche(db::Database &db)
{
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
              " INSERT INTO NOTAS (COD_EMP, CODIGO, COD_DIV, SERIE, NUMERO, CHAVE, SITUACAO)"
              " SELECT 1, I, 1, '1', I,"
              " CASE WHEN I % 10 = 0 THEN NULL ELSE"
              " '3526010000000000000055001000000000000000' || CAST(1000 + I AS VARCHAR(4)) END,"
              " CASE I % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'F' ELSE 'C' END FROM N"));
}

} // namespace

// Without statistics the planner takes a column for 200 values, so over a million rows each key
// looked like 5,000 notes and its index lost to a walk of the small partial index by the branch,
// series and number, the company left to the filter. A situation, which repeats, is still taken
// for as many rows as before.
TEST(StatementPlansUnique, AKeyTheRowsHoldOnceIsReadByItsIndexAtRealSize)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without the table's size";
    const QString chave = s("35260100000000000000550010000000000000001007");
    struct Caso {
        const char *sql;
        QVariantList valores;
        bool reportado;
    };
    const Caso casos[] = {
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP + 0 = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND CHAVE = ?",
         {1, 1, s("1"), 7, chave},
         false},
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP + 0 = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND SITUACAO = ?",
         {1, 1, s("1"), 7, s("F")},
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        ASSERT_EQ(t.db().scalar(s(c.sql), c.valores).toInt(), 7);
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(t.db(), {{s(c.sql), c.valores, 1}}, {s("NOTAS")});
        EXPECT_EQ(!scans.empty(), c.reportado);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_EQ(scan.table, s("NOTAS")) << scan.planLine.toStdString();
    }
    // The uniqueness lived in the check's own transaction: the table is still never analysed.
    EXPECT_EQ(t.db()
                  .scalar(s("SELECT COUNT(*) FROM pg_statistic WHERE starelid ="
                            " CAST('notas' AS regclass)"))
                  .toInt(),
              0);
}
