#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::TestDatabase;

namespace {

// Orders of wide rows, as a company's order header is: never analysed, PostgreSQL counts a few
// of them a page and takes the company for a row or two, so that reading all its entries costs
// it no more than the top one. An index led by the company and a time, then the number, as the
// one the invoice run reads. Beside them, narrow rows the planner counts by the hundred a page.
const char *const schema = R"(
CREATE TABLE LARGA (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  GERADA TIMESTAMP,
  NOME VARCHAR(60),
  OBS1 VARCHAR(2000),
  OBS2 VARCHAR(2000),
  OBS3 VARCHAR(2000),
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX LARGA_GERADA ON LARGA (COD_EMP, GERADA, CODIGO);
CREATE TABLE ESTREITA (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  NOME VARCHAR(40),
  PRIMARY KEY (COD_EMP, CODIGO)
);
)";

// 300 rows of company 1 in each table.
void preenche(db::Database &db)
{
    for (const char *tabela : {"LARGA", "ESTREITA"})
        db.exec(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                               " WHERE I < 300) INSERT INTO %1 (COD_EMP, CODIGO, NOME)"
                               " SELECT 1, I, 'NOME' FROM N")
                    .arg(QLatin1String(tabela)));
    db.exec(QStringLiteral("UPDATE LARGA SET GERADA = ?"),
            {QDateTime(QDate(2026, 11, 3), QTime(9, 0))});
}

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The highest key of a company and the top row of an ordered read are one entry of an index
// when the plan reads them so: on PostgreSQL a Limit of one row over an index scan bounded by
// the leading columns, with no filter and no sort between; on SQLite the search of the index
// by the bound keys, its next column the one MAX asks (or the statement's order, no temporary
// B-tree), and nothing else in the WHERE. The same MAX read as an aggregate over the company's
// entries, never analysed, is reported like any read of them: it was let through by its text.
TEST(StatementPlansTop, TakesTheTopEntryOfAnIndexForOneRead)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    // Whether the read is reported: on PostgreSQL never analysed and analysed, on SQLite.
    struct Caso {
        const char *sql;
        bool lePostgres;
        bool lePostgresAnalisado;
        bool leSqlite;
    };
    const Caso casos[] = {
        // Never analysed, PostgreSQL sums up the company's entries of the wide rows for MAX;
        // analysed, it knows the company for one in many and seeks the top of the key, as
        // SQLite's min/max optimisation does.
        {"SELECT MAX(CODIGO) FROM LARGA WHERE COD_EMP = ?", true, false, false},
        {"SELECT COALESCE(MAX(CODIGO), 0) FROM LARGA WHERE COD_EMP = ?", true, false, false},
        // The same as the key's top entry, on both.
        {"SELECT CODIGO FROM LARGA WHERE COD_EMP = ? ORDER BY COD_EMP DESC, CODIGO DESC LIMIT 1",
         false, false, false},
        {"SELECT L.CODIGO, L.NOME FROM LARGA L WHERE L.COD_EMP = ? ORDER BY L.CODIGO LIMIT 1",
         false, false, false},
        // Over narrow rows the planner seeks the key's top entry for MAX and MIN.
        {"SELECT MAX(CODIGO) FROM ESTREITA WHERE COD_EMP = ?", false, false, false},
        {"SELECT MIN(CODIGO) FROM ESTREITA WHERE COD_EMP = ?", false, false, false},
        // A filter is tried on each entry from the top until one passes, a sort or an offset
        // reads every entry of the company, and so does a count.
        {"SELECT CODIGO FROM LARGA WHERE COD_EMP = ? AND NOME = 'X'"
         " ORDER BY COD_EMP DESC, CODIGO DESC LIMIT 1",
         true, true, true},
        {"SELECT CODIGO FROM LARGA WHERE COD_EMP = ? ORDER BY NOME LIMIT 1", true, true, true},
        {"SELECT CODIGO FROM LARGA WHERE COD_EMP = ? ORDER BY COD_EMP DESC, CODIGO DESC"
         " LIMIT 1 OFFSET 100",
         true, true, true},
        {"SELECT COUNT(*) FROM LARGA WHERE COD_EMP = ? LIMIT 1", true, true, true},
    };
    const QStringList grandes{s("LARGA"), s("ESTREITA")};
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(t.db());
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(analisado ? "analysed: " : "never analysed: ") + c.sql);
            const std::vector<db::RecordedStatement> comandos{{s(c.sql), {1}, 1}};
            const std::vector<tarvo::testing::PlanScan> scans =
                analisado ? tarvo::testing::ScansOfBigTables(t.db(), comandos, grandes)
                          : tarvo::testing::ScansWhenFreshAtAnySize(t.db(), comandos, grandes);
            const bool le = !t.onPostgres() ? c.leSqlite
                            : analisado     ? c.lePostgresAnalisado
                                            : c.lePostgres;
            EXPECT_EQ(!scans.empty(), le)
                << (scans.empty() ? std::string() : scans.front().planLine.toStdString());
        }
    }
}
