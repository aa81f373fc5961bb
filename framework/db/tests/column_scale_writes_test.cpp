/*
 * Checks that values written to NUMERIC columns are rounded to the column's scale, so that SQLite
 * keeps the figures PostgreSQL would. The first test compares rewritten statement texts without
 * running them; the next writes the same amounts by several roads and reads them back. The rest
 * cover the scale a connection reports for a column, also after its table is made again, and the
 * statement texts a recorder sees. The tests share one schema, whose columns differ in scale so
 * that a value can be copied to a wider or a narrower one.
 */
#include "framework/db/column_scale_writes.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <optional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Scales 2, 3 and 5 are to be kept by the writes; FATOR and TEXTO have none and must pass
// untouched.
const QString kSchema = u"CREATE TABLE ESCALA_TESTE ("
                        "  ID INTEGER NOT NULL PRIMARY KEY,"
                        "  VALOR NUMERIC(12,2),"
                        "  QTD NUMERIC(12,3),"
                        "  PRECO NUMERIC(15,5),"
                        "  FATOR DOUBLE PRECISION,"
                        "  TEXTO VARCHAR(40)"
                        ")"_s;

class ColumnScaleWrites : public ::testing::Test {
protected:
    TestDatabase t{kSchema};
    Database &db = t.db();

    // The column's name is joined into the text because an identifier cannot be bound; it comes
    // from the literals in these tests.
    double valor(int id, const char *column = "VALOR")
    {
        return db
            .scalar(u"SELECT "_s + QLatin1String(column) + u" FROM ESCALA_TESTE WHERE ID = ?"_s,
                    {id})
            .toDouble();
    }
};

// The write texts as SQLite runs them; everything else as written.
TEST_F(ColumnScaleWrites, TheValuesOfNumericColumnsAreRoundedToTheirScale)
{
    struct Case {
        const char *sql;
        const char *expected; // nullptr: unchanged
    };
    // The "?" marks keep their number and order in each rewritten text, since values are bound by
    // position. A SELECT is wrapped whole and its columns renamed by place, as an expression such
    // as PRECO * ? has no name to round by; the WHERE true keeps an ON CONFLICT after it from
    // being read as a join's ON. Copying VALOR (2 places) into QTD (3) needs no rounding, QTD into
    // VALOR does. Comparisons in a WHERE, quoted texts and an INSERT without a column list stay as
    // they are.
    const Case cases[] = {
        {"INSERT INTO ESCALA_TESTE (ID, VALOR, QTD, TEXTO) VALUES (?, ?, ?, ?)",
         "INSERT INTO ESCALA_TESTE (ID, VALOR, QTD, TEXTO) VALUES (?, tarvo_scale(?, 2),"
         " tarvo_scale(?, 3), ?)"},
        // Rows of expressions; a null, texts and commas inside calls stay as they are.
        {"insert into escala_teste (id, \"VALOR\", preco, texto) values"
         " (1, COALESCE(?, 0) * 2, NULL, 'a, b'), (2, ?, ?, ?)",
         "insert into escala_teste (id, \"VALOR\", preco, texto) values"
         " (1, tarvo_scale(COALESCE(?, 0) * 2, 2), NULL, 'a, b'), (2, tarvo_scale(?, 2),"
         " tarvo_scale(?, 5), ?)"},
        {"UPDATE ESCALA_TESTE SET VALOR = VALOR - ?, TEXTO = ?, QTD = (SELECT MAX(QTD) FROM"
         " ESCALA_TESTE WHERE ID = ?), FATOR = ? WHERE ID = ?",
         "UPDATE ESCALA_TESTE SET VALOR = tarvo_scale(VALOR - ?, 2), TEXTO = ?,"
         " QTD = tarvo_scale((SELECT MAX(QTD) FROM ESCALA_TESTE WHERE ID = ?), 3), FATOR = ?"
         " WHERE ID = ?"},
        {"UPDATE ESCALA_TESTE AS E SET VALOR = CASE WHEN ? = 1 THEN ? ELSE 0 END -- fim\n"
         " WHERE E.ID = ?",
         "UPDATE ESCALA_TESTE AS E SET VALOR = tarvo_scale(CASE WHEN ? = 1 THEN ? ELSE 0 END, 2)"
         " -- fim\n WHERE E.ID = ?"},
        {"INSERT INTO ESCALA_TESTE (ID, VALOR) VALUES (?, ?) ON CONFLICT (ID) DO UPDATE SET"
         " VALOR = excluded.VALOR + ESCALA_TESTE.VALOR",
         "INSERT INTO ESCALA_TESTE (ID, VALOR) VALUES (?, tarvo_scale(?, 2)) ON CONFLICT (ID)"
         " DO UPDATE SET VALOR = tarvo_scale(excluded.VALOR + ESCALA_TESTE.VALOR, 2)"},
        {"INSERT INTO ESCALA_TESTE (ID, VALOR, TEXTO) SELECT ID + 100, PRECO * ?, TEXTO FROM"
         " ESCALA_TESTE WHERE ID = ?",
         "INSERT INTO ESCALA_TESTE (ID, VALOR, TEXTO) WITH tarvo_linhas(tarvo_c1, tarvo_c2,"
         " tarvo_c3) AS (SELECT ID + 100, PRECO * ?, TEXTO FROM ESCALA_TESTE WHERE ID = ?)"
         " SELECT tarvo_c1, tarvo_scale(tarvo_c2, 2), tarvo_c3 FROM tarvo_linhas WHERE true"},
        // A column copied from one of no larger scale holds rounded values already.
        {"INSERT INTO ESCALA_TESTE (ID, QTD, PRECO) SELECT E.ID + 1, E.VALOR, PRECO FROM"
         " ESCALA_TESTE E WHERE E.ID = ?",
         nullptr},
        {"INSERT INTO ESCALA_TESTE (ID, VALOR, QTD) SELECT ID + 1, QTD, VALOR FROM ESCALA_TESTE"
         " AS E WHERE ID = ?",
         "INSERT INTO ESCALA_TESTE (ID, VALOR, QTD) WITH tarvo_linhas(tarvo_c1, tarvo_c2,"
         " tarvo_c3) AS (SELECT ID + 1, QTD, VALOR FROM ESCALA_TESTE AS E WHERE ID = ?)"
         " SELECT tarvo_c1, tarvo_scale(tarvo_c2, 2), tarvo_c3 FROM tarvo_linhas WHERE true"},
        // Through a join, a union or a grouping a column may be any other: all rounded.
        {"INSERT INTO ESCALA_TESTE (ID, QTD) SELECT E.ID, E.VALOR FROM ESCALA_TESTE E JOIN"
         " ESCALA_TESTE F ON F.ID = E.ID",
         "INSERT INTO ESCALA_TESTE (ID, QTD) WITH tarvo_linhas(tarvo_c1, tarvo_c2) AS (SELECT"
         " E.ID, E.VALOR FROM ESCALA_TESTE E JOIN ESCALA_TESTE F ON F.ID = E.ID) SELECT"
         " tarvo_c1, tarvo_scale(tarvo_c2, 3) FROM tarvo_linhas WHERE true"},
        {"INSERT INTO ESCALA_TESTE (ID, QTD) SELECT ID, VALOR FROM ESCALA_TESTE UNION SELECT"
         " ID, PRECO FROM ESCALA_TESTE",
         "INSERT INTO ESCALA_TESTE (ID, QTD) WITH tarvo_linhas(tarvo_c1, tarvo_c2) AS (SELECT"
         " ID, VALOR FROM ESCALA_TESTE UNION SELECT ID, PRECO FROM ESCALA_TESTE) SELECT"
         " tarvo_c1, tarvo_scale(tarvo_c2, 3) FROM tarvo_linhas WHERE true"},
        {"INSERT INTO ESCALA_TESTE (ID, TEXTO) VALUES (?, ?)", nullptr},
        {"INSERT INTO ESCALA_TESTE (ID, TEXTO) SELECT ID, TEXTO FROM ESCALA_TESTE", nullptr},
        {"INSERT INTO ESCALA_TESTE VALUES (?, ?, ?, ?, ?, ?)", nullptr},
        {"INSERT INTO TABELA_NAO_DECLARADA (VALOR) VALUES (?)", nullptr},
        {"SELECT VALOR FROM ESCALA_TESTE WHERE VALOR = ?", nullptr},
        {"DELETE FROM ESCALA_TESTE WHERE VALOR = ?", nullptr},
        {"UPDATE ESCALA_TESTE SET TEXTO = 'VALOR = 1' WHERE VALOR = ?", nullptr},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // The rewriting is a plain function of the text, so this check is the same whichever
        // engine the tests run on.
        EXPECT_EQ(withColumnScales(sql), c.expected ? QString::fromUtf8(c.expected) : sql) << c.sql;
    }
}

// What PostgreSQL's NUMERIC(12,2) keeps, SQLite keeps: on every road a value is written by.
TEST_F(ColumnScaleWrites, BothEnginesKeepTheSameFigures)
{
    struct Case {
        double written;
        double kept;
    };
    // The double nearest 2.675 lies just below it, so rounding the binary value would give 2.67;
    // 2.68 is expected, as a decimal half goes away from zero. 0.1 + 0.2 carries a binary tail
    // that must go, and -0.004 rounds to zero.
    const Case cases[] = {{17.83159, 17.83}, {2.675, 2.68}, {-2.675, -2.68}, {555.665, 555.67},
                          {0.1 + 0.2, 0.3},  {100, 100},    {-0.004, 0}};
    // Each case uses two ids. In the first, exec writes row 1 and write makes row 2; the copies
    // then land on 1001 and 5002, clear of the ids still to come.
    int id = 0;
    for (const Case &c : cases) {
        // PRECO receives the same amount at 5 places, so that the INSERT from a SELECT below still
        // has digits to round.
        db.exec(u"INSERT INTO ESCALA_TESTE (ID, VALOR, PRECO) VALUES (?, ?, ?)"_s,
                {++id, c.written, c.written});
        EXPECT_EQ(valor(id), c.kept) << "exec " << c.written;
        db.write(u"INSERT INTO ESCALA_TESTE (ID, VALOR) VALUES (?, ?)"_s, {++id, c.written});
        EXPECT_EQ(valor(id), c.kept) << "write " << c.written;
        // VALOR - VALOR + ? comes to the bound value, but makes the rounding cover an expression
        // rather than a lone mark.
        db.write(u"UPDATE ESCALA_TESTE SET VALOR = VALOR - VALOR + ? WHERE ID = ?"_s,
                 {c.written, id});
        EXPECT_EQ(valor(id), c.kept) << "update " << c.written;
        db.exec(u"INSERT INTO ESCALA_TESTE (ID, VALOR) SELECT ID + 1000, PRECO FROM"
                " ESCALA_TESTE WHERE ID = ?"_s,
                {id - 1});
        // Row id - 1 was copied to id - 1 + 1000, which is id + 999.
        EXPECT_EQ(valor(id + 999), c.kept) << "insert select " << c.written;
        // From 2 places into 3: the copy is written without rounding and must still hold the
        // rounded figure.
        db.exec(u"INSERT INTO ESCALA_TESTE (ID, QTD) SELECT ID + 5000, VALOR FROM"
                " ESCALA_TESTE WHERE ID = ?"_s,
                {id});
        EXPECT_EQ(valor(id + 5000, "QTD"), c.kept) << "copied " << c.written;
        // Set to 1 first, or the figure left by the update would pass even if the upsert did
        // nothing. The row exists, so the upsert takes its update branch.
        db.write(u"UPDATE ESCALA_TESTE SET VALOR = 1 WHERE ID = ?"_s, {id});
        db.write(db.dialect().upsertSql(u"ESCALA_TESTE"_s, {u"ID"_s}, {u"ID"_s, u"VALOR"_s}),
                 {id, c.written});
        EXPECT_EQ(valor(id), c.kept) << "upsert " << c.written;
    }
    // An amount worked out in the statement is rounded as a whole.
    db.exec(u"INSERT INTO ESCALA_TESTE (ID, VALOR, QTD, PRECO) VALUES (900, 0, 33, 17.83159)"_s);
    // 33 * 17.83159 = 588.44247, kept as 588.44; rounding the price first would give 33 * 17.83 =
    // 588.39.
    db.exec(u"UPDATE ESCALA_TESTE SET VALOR = QTD * PRECO WHERE ID = 900"_s);
    EXPECT_EQ(valor(900), 588.44);
}

// The scale the connection's writes keep a column at, as its reader needs it to fold totals the
// way the writes leave them.
TEST_F(ColumnScaleWrites, TheWriteScaleIsTheOneTheWritesKeep)
{
    struct Case {
        const char *table;
        const char *column;
        std::optional<int> scale;
    };
    // Names are found in any case. A column without a scale, an unknown column and an unknown
    // table all answer with no value rather than an error.
    const Case cases[] = {{"ESCALA_TESTE", "VALOR", 2}, {"ESCALA_TESTE", "QTD", 3},
                          {"escala_teste", "preco", 5}, {"ESCALA_TESTE", "FATOR", std::nullopt},
                          {"ESCALA_TESTE", "TEXTO", std::nullopt},
                          {"ESCALA_TESTE", "NENHUMA", std::nullopt},
                          {"NENHUMA_TABELA", "VALOR", std::nullopt}};
    // Asked twice, so that an answer the connection remembers is held to the same result as the
    // first, the missing ones included.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases)
            EXPECT_EQ(db.writeScale(QLatin1String(c.table), QLatin1String(c.column)), c.scale)
                << c.table << "." << c.column << " round " << round;
    }
}

// A file made with a wider column than the schema now declares keeps it, and its writes round
// to the wider scale; a narrower one is brought to the declared. The scale read before the
// table was made again is forgotten with the schema change.
TEST_F(ColumnScaleWrites, TheWriteScaleOfAFileMadeWiderIsTheFilesOwn)
{
    if (db.engine() != Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL's columns are altered to the larger scale";
    // Read before the table is dropped, so that there is an earlier answer to forget.
    EXPECT_EQ(db.writeScale(u"ESCALA_TESTE"_s, u"PRECO"_s), 5);
    db.exec(u"DROP TABLE ESCALA_TESTE"_s);
    db.exec(u"CREATE TABLE ESCALA_TESTE (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(12,1),"
            " QTD NUMERIC(12,3), PRECO NUMERIC(15,7), FATOR DOUBLE PRECISION,"
            " TEXTO VARCHAR(40))"_s);
    // The larger scale wins: PRECO is made with 7 against a declared 5 and gives 7, VALOR with 1
    // against 2 gives 2, and QTD is 3 in both.
    EXPECT_EQ(db.writeScale(u"ESCALA_TESTE"_s, u"PRECO"_s), 7);
    EXPECT_EQ(db.writeScale(u"ESCALA_TESTE"_s, u"VALOR"_s), 2);
    EXPECT_EQ(db.writeScale(u"ESCALA_TESTE"_s, u"QTD"_s), 3);
    db.write(u"INSERT INTO ESCALA_TESTE (ID, PRECO) VALUES (?, ?)"_s, {1, 1.123456789});
    // At 7 places 1.123456789 becomes 1.1234568; at the declared 5 it would have been 1.12346.
    EXPECT_EQ(valor(1, "PRECO"), 1.1234568);
}

TEST_F(ColumnScaleWrites, TheRecorderSeesTheCallersText)
{
    StatementRecorder recorder;
    // The connection holds a pointer to a local object, so it is cleared before the test ends, and
    // before valor() below could add a statement of its own.
    db.setStatementRecorder(&recorder);
    const QString insert = u"INSERT INTO ESCALA_TESTE (ID, VALOR) VALUES (?, ?)"_s;
    const QString update = u"UPDATE ESCALA_TESTE SET VALOR = ? WHERE ID = ?"_s;
    db.exec(insert, {1, 1.005});
    db.exec(update, {2.005, 1});
    db.write(update, {3.005, 1});
    db.setStatementRecorder(nullptr);
    // Three runs make two entries: exec and write of the same update count as one statement run
    // twice, under the text the caller gave and without tarvo_scale.
    ASSERT_EQ(recorder.statements().size(), 2u);
    EXPECT_EQ(recorder.statements()[0].sql, insert);
    EXPECT_EQ(recorder.statements()[1].sql, update);
    EXPECT_EQ(recorder.statements()[1].runs, 2);
    // The rounding still took place while the recorder listened: 3.005 is kept as 3.01.
    EXPECT_EQ(valor(1), 3.01);
}

} // namespace
