/*
 * Runs the same SQL texts again and again on one connection, which keeps its prepared statements
 * by their text, and checks that reuse changes nothing but the number of preparations.
 * statementsPrepared counts preparations since the connection began, so tests compare it before
 * and after; statementsKept is how many are held now. The cases cover values bound again, results
 * left half read, failing runs, a lost connection, schema changes and the limit on what is kept.
 * Several open a second connection, to see what an unread result holds back or how a new
 * connection behaves.
 */
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const ordersSchema = R"(
CREATE TABLE PEDIDO_TESTE (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  VALOR NUMERIC(15,2),
  PRIMARY KEY (COD_EMP, COD_PED)
);
)";

// The tests share these texts because a kept statement is found by its exact text; one written
// slightly differently would be prepared apart.
const QString insertOrder =
    QStringLiteral("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, VALOR) VALUES (?, ?, ?)");
const QString ordersOf =
    QStringLiteral("SELECT COD_PED FROM PEDIDO_TESTE WHERE COD_EMP = ? ORDER BY COD_PED");
const QString valueOf =
    QStringLiteral("SELECT VALOR FROM PEDIDO_TESTE WHERE COD_EMP = ? AND COD_PED = ?");

// Moves to the next row before reading, so a row the caller has already stepped onto is not in the
// list.
QList<int> orders(QSqlQuery &query)
{
    QList<int> found;
    while (query.next())
        found.append(query.value(0).toInt());
    return found;
}

} // namespace

TEST(DbKeptStatements, TheSameTextIsPreparedOnceAndRunsWithNewValues)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const quint64 before = db.statementsPrepared();
    for (int order = 1; order <= 5; ++order)
        db.exec(insertOrder, {order % 2 + 1, order, order * 10});
    for (int company : {1, 2}) {
        QSqlQuery rows = db.exec(ordersOf, {company});
        EXPECT_EQ(orders(rows), company == 1 ? QList<int>({2, 4}) : QList<int>({1, 3, 5}));
    }
    EXPECT_EQ(db.scalar(valueOf, {2, 5}).toInt(), 50);
    EXPECT_EQ(db.scalar(valueOf, {1, 4}).toInt(), 40);
    // Nine runs but three texts: the insert, the list of orders and the single value.
    EXPECT_EQ(db.statementsPrepared() - before, 3u);
    if (TestDatabase::onPostgres()) {
        // One server-side statement for the insert, run five times.
        EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM pg_prepared_statements "
                              "WHERE statement LIKE '%INSERT INTO PEDIDO_TESTE%'"))
                      .toInt(),
                  1);
    }
}

TEST(DbKeptStatements, ACallerStillReadingKeepsItsRowsWhenTheTextRunsAgain)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    for (int order = 1; order <= 3; ++order) {
        db.exec(insertOrder, {1, order, 0});
        db.exec(insertOrder, {2, order * 10, 0});
    }
    // Outer and inner use the same text. If they also shared one statement, the inner run would
    // reset the outer result and the loop would lose its place after the first row.
    QSqlQuery outer = db.exec(ordersOf, {1});
    QList<int> seen;
    while (outer.next()) {
        seen.append(outer.value(0).toInt());
        QSqlQuery inner = db.exec(ordersOf, {2});
        EXPECT_EQ(orders(inner), QList<int>({10, 20, 30}));
    }
    EXPECT_EQ(seen, QList<int>({1, 2, 3}));
}

TEST(DbKeptStatements, ARowLeftUnreadDoesNotHideAnotherConnectionsWrites)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    db.exec(insertOrder, {1, 1, 10});
    {
        // The usual single-row read: the rest of the result is never asked for.
        QSqlQuery q = db.exec(valueOf, {1, 1});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 10);
    }
    auto other = t.openAnother(s("outra"));
    other->exec(s("UPDATE PEDIDO_TESTE SET VALOR = ? WHERE COD_EMP = ? AND COD_PED = ?"),
                {20, 1, 1});
    // Another text than the read left unfinished, so it is not that statement's own rerun that
    // frees the old result. In SQLite a read still open on the connection would keep it on its old
    // snapshot and give 10 here.
    EXPECT_EQ(db.scalar(s("SELECT VALOR FROM PEDIDO_TESTE WHERE COD_PED = ?"), {1}).toInt(), 20);
    {
        // Writing needs the old read gone as well: SQLite refuses to turn a snapshot older than
        // the last commit into a write. The value goes from 20 to 25.
        Transaction tx(db);
        db.exec(s("UPDATE PEDIDO_TESTE SET VALOR = VALOR + ? WHERE COD_PED = ?"), {5, 1});
        tx.commit();
    }
    EXPECT_EQ(other->scalar(valueOf, {1, 1}).toInt(), 25);
}

// A single-row read left as the usual caller leaves it, then many writes on another connection:
// the log they grow is folded back whole once the reader's connection lets the rest go, by each
// of the roads that do it, and not before.
TEST(DbKeptStatements, ARowLeftUnreadStopsHoldingTheLogsCheckpoint)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "the write-ahead log checked here is SQLite's";
    struct Road {
        const char *name;
        std::function<void(Database &)> letGo;
    };
    // Three separate ways for the connection to drop a result nobody holds any longer; each is
    // tried on a database of its own.
    const std::vector<Road> roads = {
        {"the thread's event loop runs", [](Database &) { QCoreApplication::processEvents(); }},
        {"the connection is told to", [](Database &db) { db.releaseUnreadResults(); }},
        {"the connection's next statement",
         [](Database &db) {
             // By the time this runs the other connection has added orders 2 to 201 to the first
             // one, hence 201.
             EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE")).toInt(), 201);
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        TestDatabase t(s(ordersSchema));
        Database &db = t.db();
        db.exec(insertOrder, {1, 1, 10});
        {
            QSqlQuery q = db.exec(valueOf, {1, 1});
            ASSERT_TRUE(q.next());
        }
        auto other = t.openAnother(s("outra"));
        // Each insert commits on its own and adds at least one frame to the log, which is why more
        // than 200 are expected below.
        for (int order = 2; order <= 201; ++order)
            other->exec(insertOrder, {1, order, order});
        // (busy, frames in the log, frames folded into the database)
        const auto checkpoint = [&] {
            // A passive checkpoint waits for nobody: it folds as many frames as the open readers
            // allow and reports both figures, so a held snapshot shows as a second figure below
            // the first.
            QSqlQuery q = other->exec(s("PRAGMA wal_checkpoint(PASSIVE)"));
            EXPECT_TRUE(q.next());
            return std::pair{q.value(1).toInt(), q.value(2).toInt()};
        };
        const auto [held, foldedWhileHeld] = checkpoint();
        EXPECT_GT(held, 200);
        EXPECT_LT(foldedWhileHeld, held) << "the unread row held no snapshot";
        road.letGo(db);
        const auto [frames, folded] = checkpoint();
        EXPECT_EQ(folded, frames);
        // The emptied log starts again from its beginning instead of growing on.
        other->exec(insertOrder, {1, 202, 0});
        // SQLite starts the log over at the next write once all of it is folded and no reader uses
        // it. After this one insert it holds a few frames instead of more than the 200 before.
        EXPECT_LT(checkpoint().first, held);
    }
}

// A caller still reading across the event loop keeps its rows: only results nobody holds go.
TEST(DbKeptStatements, TheEventLoopLeavesARowSetStillBeingRead)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    for (int order = 1; order <= 3; ++order)
        db.exec(insertOrder, {1, order, 0});
    QSqlQuery rows = db.exec(ordersOf, {1});
    ASSERT_TRUE(rows.next());
    QCoreApplication::processEvents();
    db.releaseUnreadResults();
    // The current row is read after the release and without another next(), so both the position
    // and the row's values must have survived; orders then adds the two rows left.
    QList<int> seen{rows.value(0).toInt()};
    seen += orders(rows);
    EXPECT_EQ(seen, QList<int>({1, 2, 3}));
}

TEST(DbKeptStatements, AFailingRunLeavesTheKeptStatementUsable)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    db.exec(insertOrder, {1, 1, 0});
    // Taken once the insert is already kept, so the failures that follow must not cause it to be
    // prepared again.
    const quint64 before = db.statementsPrepared();
    EXPECT_THROW(db.exec(insertOrder, {1, 1, 0}), DbError);
    db.exec(insertOrder, {1, 2, 0});
    {
        Transaction tx(db);
        {
            // PostgreSQL refuses further statements in a transaction after an error until it is
            // rolled back to a savepoint. This one leaves its scope unreleased after the failure,
            // which is what lets order 3 be inserted and committed.
            Savepoint sp(db);
            EXPECT_THROW(db.exec(insertOrder, {1, 2, 0}), DbError);
        }
        db.exec(insertOrder, {1, 3, 0});
        tx.commit();
    }
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE")).toInt(), 3);
    // The count just above takes no values and does not add to the counter either.
    EXPECT_EQ(db.statementsPrepared(), before);
}

TEST(DbKeptStatements, FewerValuesThanPlaceholdersFailAsOnAFreshConnection)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    auto fresh = t.openAnother(s("nova"));
    db.exec(insertOrder, {1, 1, 0});
    // The insert has three placeholders: two lists are too short and one is too long. A short list
    // must not be completed with values left from the run before.
    const QVariantList cases[] = {{1, 2}, {1}, {1, 2, 3, 4}};
    for (const QVariantList &values : cases) {
        // Both stay empty if no error comes, and then the check of the message's beginning fails.
        QString kept;
        QString first;
        try {
            db.exec(insertOrder, values);
        } catch (const DbError &e) {
            kept = e.message();
        }
        try {
            fresh->exec(insertOrder, values);
        } catch (const DbError &e) {
            first = e.message();
        }
        EXPECT_TRUE(
            kept.startsWith(s("ERRO ao executar comando no banco de dados!\nMsg.Original: ")))
            << values.size() << ": " << kept.toStdString();
        // PostgreSQL names each prepared statement of a connection on its own.
        static const QRegularExpression name(QStringLiteral("qpsqlpstmt_[0-9a-f]+"));
        EXPECT_EQ(kept.replace(name, s("?")), first.replace(name, s("?"))) << values.size();
    }
    // The kept statement still works after three refused runs, and none of them left a row: orders
    // 1 and 9 make two.
    db.exec(insertOrder, {1, 9, 0});
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE")).toInt(), 2);
}

TEST(DbKeptStatements, ALostConnectionIsReopenedWithFreshStatements)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const int kept = db.statementsKept(); // the schema step's own, if any
    db.exec(insertOrder, {1, 1, 0});
    EXPECT_EQ(db.statementsKept(), kept + 1);
    if (TestDatabase::onPostgres()) {
        auto other = t.openAnother(s("outra"));
        // The server ends the first connection's session from outside, so that connection learns
        // of it at its next statement.
        other->exec(s("SELECT pg_terminate_backend(?)"), {db.backendId().toInt()});
        try {
            db.exec(insertOrder, {1, 2, 0});
            FAIL() << "ran on a terminated connection";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
        }
        // The prepared statements lived in the session that ended, so keeping them would make
        // later runs fail.
        EXPECT_EQ(db.statementsKept(), 0);
    }
    ASSERT_TRUE(db.reopen());
    const quint64 before = db.statementsPrepared();
    db.exec(insertOrder, {1, 2, 0});
    db.exec(insertOrder, {1, 3, 0});
    // The first insert after reopening prepares the text anew and the second reuses it. The run on
    // the ended connection stored nothing, so order 2 does not clash with itself.
    EXPECT_EQ(db.statementsPrepared() - before, 1u);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE")).toInt(), 3);
}

TEST(DbKeptStatements, ASchemaChangeIsNotKeptAndDropsTheOthers)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    db.exec(insertOrder, {1, 1, 0});
    // The star makes the columns depend on the table at preparation, so a statement kept across
    // the change could go on describing three columns instead of four.
    const QString all = s("SELECT * FROM PEDIDO_TESTE WHERE COD_EMP = ?");
    EXPECT_EQ(db.exec(all, {1}).record().count(), 3);
    db.exec(s("ALTER TABLE PEDIDO_TESTE ADD COLUMN OBS VARCHAR(20)"));
    EXPECT_EQ(db.statementsKept(), 0);
    EXPECT_EQ(db.exec(all, {1}).record().count(), 4);
}

TEST(DbKeptStatements, TheLeastRecentlyUsedGoFirst)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    auto text = [](int n) {
        return QStringLiteral("SELECT %1 + COD_EMP FROM PEDIDO_TESTE WHERE COD_EMP = ?").arg(n);
    };
    // Each number makes a text of its own, ten more than the limit. With the oldest going first,
    // the texts numbered 10 and up stay and 0 to 9 are gone.
    for (int n = 0; n < Database::kMaxKeptStatements + 10; ++n)
        db.exec(text(n), {1});
    EXPECT_EQ(db.statementsKept(), Database::kMaxKeptStatements);
    const quint64 before = db.statementsPrepared();
    // The last text run is still kept and costs no preparation; text 0 was dropped and costs one.
    db.exec(text(Database::kMaxKeptStatements + 9), {1});
    EXPECT_EQ(db.statementsPrepared(), before);
    db.exec(text(0), {1});
    EXPECT_EQ(db.statementsPrepared(), before + 1);
}

TEST(DbKeptStatements, ANullTextAfterAnEmptyOneIsBoundAgain)
{
    TestDatabase t(s("CREATE TABLE TEXTO_TESTE (ID INTEGER NOT NULL PRIMARY KEY, "
                     "TEXTO VARCHAR(10));"));
    Database &db = t.db();
    const QString insert = s("INSERT INTO TEXTO_TESTE (ID, TEXTO) VALUES (?, ?)");
    // A null QString and an empty one compare equal in Qt, so looking for changed values with ==
    // alone would leave the previous one bound. Run 2 would then store an empty text and run 3 a
    // null.
    const QString texts[] = {s(""), QString(), s(""), s("a"), QString()};
    int id = 0;
    for (const QString &text : texts)
        db.exec(insert, {++id, text});
    QSqlQuery q = db.exec(s("SELECT TEXTO IS NULL FROM TEXTO_TESTE ORDER BY ID"));
    QList<bool> nulls;
    while (q.next())
        nulls << q.value(0).toBool();
    EXPECT_EQ(nulls, QList<bool>({false, true, false, false, true}));
}

namespace {

// Each value of the rows of a table as stored, with its storage class where the engine has one.
QStringList storedRows(Database &db, const QString &table)
{
    // SQLite stores a value with its own type whatever the column declares, so typeof also shows
    // up a run that stored the right digits as another type. COALESCE is needed because joining a
    // null to a text gives null.
    const bool sqlite = db.engine() == Engine::Sqlite;
    QStringList columns;
    for (const char *c : {"INTEIRO", "VALOR", "TEXTO"})
        columns << (sqlite ? s("typeof(%1) || ':' || COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(s(c))
                           : s("COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(s(c)));
    QSqlQuery q = db.exec(s("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(s(", ")), table));
    QStringList out;
    while (q.next())
        out << s("%1 %2 %3")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return out;
}

} // namespace

// A kept statement binds again only the values that changed since its last run: whichever
// changed, and however (a number of another type, a null, an empty text), each run stores what
// a statement of its own stores, and so does a prepared one whose caller bound a value first.
TEST(DbKeptStatements, EachRunStoresItsOwnValuesWhicheverChanged)
{
    TestDatabase t(s("CREATE TABLE MUDA_TESTE (ID INTEGER NOT NULL PRIMARY KEY, INTEIRO INTEGER,"
                     " VALOR NUMERIC(15,2), TEXTO VARCHAR(20));"
                     "CREATE TABLE NOVO_TESTE (ID INTEGER NOT NULL PRIMARY KEY, INTEIRO INTEGER,"
                     " VALOR NUMERIC(15,2), TEXTO VARCHAR(20));"
                     "CREATE TABLE PREPARADO_TESTE (ID INTEGER NOT NULL PRIMARY KEY,"
                     " INTEIRO INTEGER, VALOR NUMERIC(15,2), TEXTO VARCHAR(20));"));
    Database &db = t.db();
    // INTEIRO, VALOR and TEXTO of one run after another.
    const QList<QVariantList> runs = {
        {1, 1.5, s("a")},           {1, 1.5, s("a")},      {2, 1.5, s("a")},
        {2, 2.25, s("a")},          {2, 2.25, s("b")},     {QVariant(), 2.25, s("b")},
        {3, QVariant(), QString()}, {3, 0.0, s("")},       {qlonglong(3), 1, QString()},
        {3.0, 1.0, s("c")},         {s("4"), s("1.5"), 5}, {4, 1.5, s("c")},
    };
    const QString kept =
        s("INSERT INTO MUDA_TESTE (ID, INTEIRO, VALOR, TEXTO) VALUES (?, ?, ?, ?)");
    QSqlQuery prepared = db.prepare(
        s("INSERT INTO PREPARADO_TESTE (ID, INTEIRO, VALOR, TEXTO) VALUES (?, ?, ?, ?)"));
    for (qsizetype run = 0; run < runs.size(); ++run) {
        const QVariantList values = QVariantList{int(run)} + runs[run];
        db.exec(kept, values);
        // A text of its own each run: never kept, so bound whole.
        db.exec(s("INSERT INTO NOVO_TESTE (ID, INTEIRO, VALOR, TEXTO) VALUES (?, ?, ?, ?) -- %1")
                    .arg(run),
                values);
        // Position 2 is VALOR. In runs 1 and 4 VALOR is the same as in the run before, so binding
        // only what differs from the last run would leave this text in place and store it.
        if (run % 3 == 1)
            prepared.bindValue(2, s("o que o chamador ligou"));
        db.execPrepared(prepared, values);
    }
    const QStringList own = storedRows(db, s("NOVO_TESTE"));
    // The row count is checked first, so that two empty lists cannot pass as equal.
    ASSERT_EQ(own.size(), runs.size());
    EXPECT_EQ(storedRows(db, s("MUDA_TESTE")), own);
    EXPECT_EQ(storedRows(db, s("PREPARADO_TESTE")), own);
}
