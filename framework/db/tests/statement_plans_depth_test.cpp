#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

// At real size an index led by the company whose next keys repeat (a day's invoices) holds each
// key once and is a level shallower than the number's own index; never analysed, both seem to
// give one row and the shallower wins. A test's few rows leave both trees as deep.

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE NOTAS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  SERIE VARCHAR(3),
  NUMERO INTEGER,
  SAIDA DATE,
  OBS VARCHAR(200),
  PRIMARY KEY (COD_EMP, COD_DIV, CODIGO)
);
CREATE INDEX NOTAS_EMP_SAIDA ON NOTAS (COD_EMP, SAIDA);
CREATE UNIQUE INDEX NOTAS_NUMERO ON NOTAS (NUMERO, SERIE, COD_DIV, COD_EMP) WHERE NUMERO > 0;
)";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// 300 invoices of one day in company 1's branch, and 2,000 of another company's day: every
// index of the table one level deep, never analysed.
void preenche(db::Database &db)
{
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SERIE, NUMERO, SAIDA)"
              " SELECT 1, 1, I, '1', 1000 + I, '2026-12-11' FROM N"));
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SERIE, NUMERO, SAIDA)"
              " SELECT 9, 1, 900000 + I, '1', 900000 + I, '2025-01-02' FROM N"));
}

} // namespace

// The invoice by its whole number beside the company's column walks the company's day through
// the shallower index at real size; the company as an expression leaves only the number's index.
TEST(StatementPlansDepth, AKeyReadThatTiesWithTheCompanysIndexIsReportedNeverAnalysed)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without the trees' depth";
    struct Caso {
        const char *sql;
        bool reportado;
    };
    const Caso casos[] = {
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND NUMERO > 0",
         true},
        {"SELECT CODIGO FROM NOTAS WHERE COD_EMP + 0 = ? AND COD_DIV = ? AND SERIE = ?"
         " AND NUMERO = ? AND NUMERO > 0",
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        const QVariantList valores{1, 1, s("1"), 1007};
        ASSERT_EQ(t.db().scalar(s(c.sql), valores).toInt(), 7);
        const std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansWhenFreshAtAnySize(t.db(), {{s(c.sql), valores, 1}}, {s("NOTAS")});
        EXPECT_EQ(!scans.empty(), c.reportado);
        for (const tarvo::testing::PlanScan &scan : scans)
            EXPECT_TRUE(scan.planLine.contains(s("notas_emp_saida")))
                << scan.planLine.toStdString();
    }
    // The indexes taken away lived in the check's own transaction.
    EXPECT_EQ(t.db().scalar(s("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'notas'")).toInt(),
              3);
}
