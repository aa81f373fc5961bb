/*
 * Checks how a configured SQL text is parsed and run: named parameters become placeholders,
 * anything but a single SELECT is refused, and the rows are read under a cap and an optional time
 * limit. The runner reads with writes refused by the engine, yet must hand the connection back
 * writable, with the caller's transaction still open and usable even after a failure. The time
 * limit is also tested alone, nested and set to zero. Cases that depend on one engine's behaviour
 * are skipped on the other.
 */
#include "framework/db/stored_select.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = "CREATE TABLE NOTA_TESTE (COD_EMP INTEGER NOT NULL, NF INTEGER NOT"
                           " NULL, CLIENTE VARCHAR(40), PRIMARY KEY (COD_EMP, NF))";

// Starts each test with four notes, three of company 1 and one of company 2; the totals expected
// below count from there. The database must stay declared before the reference taken from it, as
// members are initialised in that order.
struct Fixture {
    TestDatabase t{QString::fromUtf8(schema)};
    Database &db = t.db();
    Fixture()
    {
        db.exec(u"INSERT INTO NOTA_TESTE (COD_EMP, NF, CLIENTE) VALUES (1, 10, 'ANA'),"
                " (1, 11, 'BETO'), (1, 12, 'CAIO'), (2, 10, 'DORA')"_s);
    }
    int notas() { return db.scalar(u"SELECT COUNT(*) FROM NOTA_TESTE"_s).toInt(); }
};

// Every refusal carries this same message, whatever was wrong with the text.
const QString umaSelect = u"O texto SQL configurado deve ser uma única consulta SELECT."_s;

} // namespace

TEST(StoredSelect, TurnsNamedParametersIntoPlaceholdersOutsideQuotesAndComments)
{
    // Names come back in upper case, once per placeholder and in order, so PCOD_EMP is listed
    // twice for its two question marks. Each comment shrinks to one space, the line comment taking
    // its newline along, the :: of a cast is left alone and the closing semicolon is dropped.
    const StoredSelect s = parseStoredSelect(
        u"select ':NAO', \"X:Y\" -- :COMENTARIO\n FROM T WHERE A = :pCod_Emp /* :B */ AND"
        " B = :PTITULO AND C::text = :pcod_emp;  "_s);
    EXPECT_EQ(s.parameters, (QStringList{u"PCOD_EMP"_s, u"PTITULO"_s, u"PCOD_EMP"_s}));
    EXPECT_EQ(s.sql, u"select ':NAO', \"X:Y\"   FROM T WHERE A = ?   AND B = ? AND C::text = ?  "_s);
    EXPECT_EQ(parseStoredSelect(u"  ( WITH X AS (SELECT 1) SELECT * FROM X)"_s).parameters,
              QStringList());
}

TEST(StoredSelect, RefusesAnythingButOneSelect)
{
    // A semicolon within quotes ends nothing, and one at the end is allowed, but a second
    // statement after it is refused even behind a comment. An unclosed quote and an empty text are
    // refused as well.
    const char16_t *const textos[] = {
        u"UPDATE NOTA_TESTE SET CLIENTE = 'X'",
        u"DELETE FROM NOTA_TESTE",
        u"SELECT 1; DELETE FROM NOTA_TESTE",
        u"SELECT 1; SELECT 2",
        u"SELECT ';' ; -- fim\n UPDATE T SET A = 1",
        u"SELECT 'sem fim",
        u"",
    };
    for (const char16_t *texto : textos) {
        SCOPED_TRACE(QString::fromUtf16(texto).toStdString());
        try {
            parseStoredSelect(QString::fromUtf16(texto));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), umaSelect);
        }
    }
}

TEST(StoredSelect, BindsByNameAndCapsTheRows)
{
    Fixture f;
    const QString sql = u"SELECT NF, CLIENTE FROM NOTA_TESTE WHERE COD_EMP = :pEmpresa"
                        " ORDER BY NF"_s;
    const RowSet todas = runStoredSelect(f.db, sql, {{u"PEMPRESA"_s, 1}});
    EXPECT_EQ(todas.columns, (QStringList{u"NF"_s, u"CLIENTE"_s}));
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas.value(2, u"CLIENTE"_s).toString(), u"CAIO"_s);
    // The name given matches in any case, and the cap of 2 cuts the three rows short without an
    // error.
    EXPECT_EQ(runStoredSelect(f.db, sql, {{u"pempresa"_s, 1}}, 2).size(), 2);
    try {
        // A value under another name does not fill :pEmpresa; the run must stop and name the
        // missing parameter.
        runStoredSelect(f.db, sql, {{u"PCOD_EMP"_s, 1}});
        FAIL() << "ran without its parameter";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Parâmetro :PEMPRESA do texto SQL não informado."_s);
    }
}

TEST(StoredSelect, LeavesTheConnectionWritableAndTheCallersTransactionOpen)
{
    Fixture f;
    {
        Transaction tx(f.db);
        f.db.exec(u"INSERT INTO NOTA_TESTE (COD_EMP, NF) VALUES (1, 13)"_s);
        // The caller's own row is seen, and the caller goes on writing afterwards.
        EXPECT_EQ(runStoredSelect(f.db, u"SELECT NF FROM NOTA_TESTE WHERE NF = 13"_s, {}).size(),
                  1);
        EXPECT_TRUE(f.db.inTransaction());
        f.db.exec(u"INSERT INTO NOTA_TESTE (COD_EMP, NF) VALUES (1, 14)"_s);
        tx.commit();
    }
    // The four first notes plus 13 and 14, written before and after the read.
    EXPECT_EQ(f.notas(), 6);
    // With no transaction of the caller's, the runner must leave none open, and the DELETE that
    // follows must be accepted.
    runStoredSelect(f.db, u"SELECT 1"_s, {});
    EXPECT_FALSE(f.db.inTransaction());
    f.db.exec(u"DELETE FROM NOTA_TESTE WHERE NF > 12"_s);
    EXPECT_EQ(f.notas(), 4);
}

TEST(StoredSelect, AWriteInsideTheSelectIsRefusedByTheEngine)
{
    Fixture f;
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "only PostgreSQL writes from inside a WITH";
    const QString sql = u"WITH APAGADAS AS (DELETE FROM NOTA_TESTE RETURNING NF)"
                        " SELECT COUNT(*) FROM APAGADAS"_s;
    // The text starts with WITH and is one statement, so it is the engine that has to refuse the
    // DELETE within it.
    EXPECT_THROW(runStoredSelect(f.db, sql, {}), DbError);
    EXPECT_EQ(f.notas(), 4);
    Transaction tx(f.db);
    // After an error PostgreSQL refuses every further statement of a transaction until a rollback,
    // so the INSERT below passes only if the runner went back to a savepoint.
    EXPECT_THROW(runStoredSelect(f.db, sql, {}), DbError);
    // The failure stayed inside its savepoint: the transaction still writes.
    f.db.exec(u"INSERT INTO NOTA_TESTE (COD_EMP, NF) VALUES (3, 1)"_s);
    tx.commit();
    EXPECT_EQ(f.notas(), 5);
}

TEST(StoredSelect, TheReadOnlySwitchOfSqliteRefusesWrites)
{
    Fixture f;
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the query_only switch is SQLite's";
    // SQLite has no writing SELECT to try the runner with; the switch it sets refuses writes.
    for (const QString &s : f.db.dialect().enterReadOnlySql())
        f.db.exec(s);
    EXPECT_THROW(f.db.exec(u"DELETE FROM NOTA_TESTE"_s), DbError);
    // The switch outlasts the refused DELETE and holds for the whole connection until it is turned
    // off.
    for (const QString &s : f.db.dialect().leaveReadOnlySql())
        f.db.exec(s);
    EXPECT_EQ(f.notas(), 4);
}

namespace {

// Counts without end: only a time limit stops it, on either engine.
const QString semFim = u"WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C)"
                       " SELECT COUNT(*) FROM C"_s;

} // namespace

TEST(StoredSelect, AStatementPastItsTimeLimitIsStoppedAndSaysSo)
{
    Fixture f;
    try {
        // The last two arguments are the row cap, 10, and the limit in seconds, 1. The cap can't
        // end this query, whose single row would come only after the endless count.
        runStoredSelect(f.db, semFim, {}, 10, 1);
        FAIL() << "ran past its limit";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"A execução excedeu o tempo limite de 1 segundos."_s);
    }
    // Inside a transaction the failure stays in its savepoint, and the limit leaves with it.
    Transaction tx(f.db);
    EXPECT_THROW(runStoredSelect(f.db, semFim, {}, 10, 1), DbError);
    f.db.exec(u"INSERT INTO NOTA_TESTE (COD_EMP, NF) VALUES (3, 1)"_s);
    tx.commit();
    EXPECT_EQ(f.notas(), 5);
    // The same one-second limit lets a quick read through, even after two runs were stopped on
    // this connection.
    EXPECT_EQ(runStoredSelect(f.db, u"SELECT COUNT(*) FROM NOTA_TESTE"_s, {}, 10, 1).size(), 1);
}

TEST(StatementTimeout, HoldsOnlyWithinItsScopeAndNests)
{
    Fixture f;
    // Counts from 1 to 200000: the last row added comes from X = 199999, the last one below the
    // bound.
    const QString poucos = u"WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C"
                           " WHERE X < 200000) SELECT COUNT(*) FROM C"_s;
    {
        Transaction tx(f.db);
        StatementTimeout externo(f.db, 30);
        {
            // The inner limit replaces the outer one only until this block closes.
            StatementTimeout interno(f.db, 1);
            EXPECT_EQ(interno.seconds(), 1);
            EXPECT_FALSE(interno.expired());
        }
        // The outer limit is back: a short count runs.
        EXPECT_EQ(f.db.scalar(poucos).toInt(), 200000);
        tx.commit();
    }
    // Zero means no limit: it never expires, and PostgreSQL's own setting reads 0, which also
    // shows that nothing of the 30 seconds stayed behind.
    StatementTimeout nenhum(f.db, 0);
    EXPECT_FALSE(nenhum.expired());
    EXPECT_EQ(f.db.scalar(poucos).toInt(), 200000);
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(f.db.scalar(u"SELECT current_setting('statement_timeout')"_s).toString(),
                  u"0"_s);
    }
}
