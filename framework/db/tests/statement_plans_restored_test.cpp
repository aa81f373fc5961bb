#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

// A restored database (pg_restore, or rows loaded before CREATE INDEX) knows its tables' sizes
// but has no column statistics: a state of its own, neither never analysed nor analysed. A code
// whose index is not unique is taken there for 1 row in 200 of the table; a whole key, for the
// one row its unique index holds.

using namespace tarvo;
using tarvo::testing::PlanScan;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = R"(
CREATE TABLE PRODUTOS (
  COD_EMP INTEGER NOT NULL,
  ID INTEGER NOT NULL,
  COD_PROD VARCHAR(20) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (ID)
);
CREATE INDEX PRODUTOS_COD_PROD ON PRODUTOS (COD_PROD);
CREATE TABLE ITENS (
  COD_EMP INTEGER NOT NULL,
  NOTA INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  ID_PROD INTEGER NOT NULL,
  COD_PROD VARCHAR(20) NOT NULL,
  PRIMARY KEY (NOTA, ITEM)
);
CREATE TABLE NOTAS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  SAIDA DATE,
  OBS VARCHAR(200),
  PRIMARY KEY (COD_EMP, COD_DIV, CODIGO)
);
CREATE INDEX NOTAS_EMP_DIV_SAIDA ON NOTAS (COD_EMP, COD_DIV, SAIDA);
)";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// 2,000 products each with its own code; 100 invoices of 20 items, each item a product; 300
// invoices of one day in company 1's branch and 2,000 of another company's day (every index of
// NOTAS one level deep). Never analysed.
void preenche(db::Database &db)
{
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO PRODUTOS (COD_EMP, ID, COD_PROD, DESCRICAO)"
              " SELECT 1, I, 'P' || CAST(I AS VARCHAR(10)), 'PRODUTO ' || CAST(I AS VARCHAR(10))"
              " FROM N"));
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 1999)"
              " INSERT INTO ITENS (COD_EMP, NOTA, ITEM, ID_PROD, COD_PROD)"
              " SELECT 1, 1 + I / 20, 1 + I % 20, 1 + (I * 7) % 2000,"
              " 'P' || CAST(1 + (I * 7) % 2000 AS VARCHAR(10)) FROM N"));
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SAIDA)"
              " SELECT 1, 1, I, '2026-12-11' FROM N"));
    db.exec(s("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO NOTAS (COD_EMP, COD_DIV, CODIGO, SAIDA)"
              " SELECT 9, 1, 900000 + I, '2025-01-02' FROM N"));
}

// Which of the three states' checks report the statement.
struct Reported {
    bool neverAnalysed;
    bool restored;
    bool analysed;
    bool heldUnique; // at real size never analysed, the test's unique codes held unique
};

Reported reportedIn(db::Database &db, const db::RecordedStatement &st, const QStringList &big)
{
    Reported r{};
    r.neverAnalysed = !tarvo::testing::ScansWhenFreshAtAnySize(db, {st}, big).empty();
    r.restored = !tarvo::testing::ScansWhenRestored(db, {st}, big).empty();
    r.heldUnique = !tarvo::testing::ScansOfBigTables(db, {st}, big).empty();
    return r;
}

} // namespace

// The items' products joined by their code: never analysed each product is looked up by the
// code's index (or the products read once, which that check leaves alone), analysed the code is
// unique, and so it is where the test's unique codes are held unique; restored each code seems
// to name 5,000 of the million products, and the products are read whole to hash them. Joined by
// the product's key, each is one row in every state. And the reverse: the invoice by its whole key
// ties never analysed with the shallower index of the company's day, but restored the key's unique
// index gives one row and wins.
TEST(StatementPlansRestored, EachStateReportsTheReadsItsPlannerMakes)
{
    TestDatabase t(s(schema));
    preenche(t.db());
    if (!t.onPostgres())
        GTEST_SKIP() << "SQLite plans without statistics in every state";
    const QVariantList notas{1, 3, 9, 17, 25, 33, 41, 49, 57, 65};
    struct Caso {
        const char *sql;
        QVariantList valores;
        int linhas;
        Reported esperado;
    };
    const char *const porCodigo =
        "SELECT I.ITEM, P.DESCRICAO FROM ITENS I JOIN PRODUTOS P ON P.COD_EMP = I.COD_EMP"
        " AND P.COD_PROD = I.COD_PROD WHERE I.NOTA IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " AND I.COD_EMP = ?";
    const char *const porChave =
        "SELECT I.ITEM, P.DESCRICAO FROM ITENS I JOIN PRODUTOS P ON P.COD_EMP = I.COD_EMP"
        " AND P.ID = I.ID_PROD WHERE I.NOTA IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " AND I.COD_EMP = ?";
    const Caso casos[] = {
        {porCodigo, notas + QVariantList{1}, 200, {false, true, false, false}},
        {porChave, notas + QVariantList{1}, 200, {false, false, false, false}},
        {"SELECT OBS FROM NOTAS WHERE COD_EMP = ? AND COD_DIV = ? AND CODIGO = ?",
         {1, 1, 7},
         1,
         {true, false, false, false}},
    };
    const QStringList big{s("PRODUTOS"), s("ITENS"), s("NOTAS")};
    const QString tamanhos = s("SELECT STRING_AGG(relname || ' ' || reltuples || ' ' || relpages,"
                               " ', ' ORDER BY relname) FROM pg_class WHERE relname IN"
                               " ('produtos', 'itens', 'notas', 'notas_emp_div_saida')");
    const QString antesDosPlanos = t.db().scalar(tamanhos).toString();
    std::vector<Reported> antes;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q = t.db().exec(s(c.sql), c.valores);
        int linhas = 0;
        while (q.next())
            ++linhas;
        ASSERT_EQ(linhas, c.linhas);
        const db::RecordedStatement st{s(c.sql), c.valores, 1};
        antes.push_back(reportedIn(t.db(), st, big));
    }
    // The sizes a check gave the tables lived in its own transaction: still never analysed.
    EXPECT_EQ(t.db().scalar(tamanhos).toString(), antesDosPlanos);
    db::updateStatistics(t.db());
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.sql);
        const db::RecordedStatement st{s(c.sql), c.valores, 1};
        EXPECT_EQ(antes[i].neverAnalysed, c.esperado.neverAnalysed);
        EXPECT_EQ(antes[i].restored, c.esperado.restored);
        EXPECT_EQ(antes[i].heldUnique, c.esperado.heldUnique);
        // Restored sets the statistics aside: analysed or not, the same plans.
        EXPECT_EQ(!tarvo::testing::ScansWhenRestored(t.db(), {st}, big).empty(),
                  c.esperado.restored);
        EXPECT_EQ(!tarvo::testing::ScansOfBigTables(t.db(), {st}, big).empty(),
                  c.esperado.analysed);
    }
    // The statistics were set aside in the check's own transaction: the database keeps them.
    EXPECT_GT(t.db()
                  .scalar(s("SELECT COUNT(*) FROM pg_statistic WHERE starelid ="
                            " CAST('produtos' AS regclass)"))
                  .toInt(),
              0);
}
