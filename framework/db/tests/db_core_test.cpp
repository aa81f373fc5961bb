/*
 * Runs the database layer against databases built for each test and checks it by what later reads
 * return. Most tests build a TestDatabase, often from a schema text, take its Database by
 * reference and write through it, with Transaction and Savepoint objects ending their work by
 * commit, release or rollback, or by going out of scope. Registered schemas are state outside any
 * connection: the schema tests call clearSchemas() first, then registerSchema(), and applySchema()
 * brings the open database up to what is registered. Where SQLite and PostgreSQL differ, a test
 * branches on the engine. The concurrency tests run a callback on two connections and judge the
 * outcome once both are done.
 */
#include "framework/db/counters.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/server_functions.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>
#include <chrono>
#include <latch>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Literals here carry accents, in data as well as in expected messages, so they are decoded as
// UTF-8 explicitly.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Several tests lean on details of this table. The composite key makes a second (1, 1) fail, the
// index adds pages to undo, and the 60 characters of CLIENTE and the scale 2 of VALOR are what
// columnLength and columnScale must report. One schema test finds the text "ALTERADO TIMESTAMP,"
// and replaces it, so that spelling must stay.
const char *const ordersSchema = R"(
CREATE TABLE PEDIDO_TESTE (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  CLIENTE VARCHAR(60),
  VALOR NUMERIC(15,2),
  EMISSAO DATE,
  ALTERADO TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_PED)
);
CREATE INDEX IX_PEDIDO_TESTE_CLIENTE ON PEDIDO_TESTE (CLIENTE);
)";

// Counts rows of all companies, on the caller's own connection, so rows of a transaction still
// open on it are included.
int countOrders(Database &db)
{
    return db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE")).toInt();
}

} // namespace

// Order 1 is committed and order 2 is left to the destructor, so a count of 1 shows both endings.
// The last check shows that the connection is left with no transaction open, ready for another.
TEST(DbTransaction, CommitsOrRollsBackWhatItBegan)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    {
        Transaction tx(db);
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 1});
        tx.commit();
    }
    {
        Transaction tx(db);
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 2});
    } // no commit: rolled back
    EXPECT_EQ(countOrders(db), 1);
    EXPECT_FALSE(db.inTransaction());
}

// The inner Transaction finds one already open and joins it, so its commit() must leave that one
// running. The check after the inner scope proves it did, and the final count of 0 proves that the
// inner commit made nothing permanent.
TEST(DbTransaction, InnerScopeJoinsAndNeverEndsTheOuter)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    {
        Transaction outer(db);
        {
            Transaction inner(db);
            EXPECT_FALSE(inner.ownsTransaction());
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 1});
            inner.commit();
        }
        EXPECT_TRUE(db.inTransaction());
    } // outer not committed: the inner work goes too
    EXPECT_EQ(countOrders(db), 0);
}

// PostgreSQL refuses further statements in a transaction once one has failed, until it goes back
// to a savepoint. The repeated key (1, 1) fails under sp, whose destructor undoes that step, so
// order 2 can still be written and both orders are committed.
TEST(DbTransaction, SavepointKeepsTheTransactionUsableAfterAFailedStep)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    Transaction tx(db);
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 1});
    {
        Savepoint sp(db);
        EXPECT_THROW(
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 1}),
            DbError);
    }
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 2});
    tx.commit();
    EXPECT_EQ(countOrders(db), 2);
}

namespace {

// A script of savepoints over PEDIDO_TESTE: 'S' opens one, a digit inserts that order, 'R'
// releases the innermost open one and 'B' rolls it back.
void runSavepointScript(Database &db, const char *script, int orderBase)
{
    // Used as a stack, so back() is the innermost savepoint. The unique_ptr keeps each object at
    // one address while the vector grows.
    std::vector<std::unique_ptr<Savepoint>> open;
    for (const char *c = script; *c; ++c) {
        if (*c == 'S') {
            open.push_back(std::make_unique<Savepoint>(db));
        } else if (*c == 'R' || *c == 'B') {
            // Both letters need an open savepoint: a script with more 'R' and 'B' than 'S' would
            // call back() on an empty vector. The savepoint is ended explicitly before pop_back()
            // destroys its object.
            if (*c == 'R')
                open.back()->release();
            else
                open.back()->rollback();
            open.pop_back();
        } else {
            // The digit is an offset from orderBase: with base 20, '3' inserts order 23. Other
            // characters would land here too, so scripts hold just the three letters and digits.
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"),
                    {orderBase + (*c - '0')});
        }
    }
}

// Returns offsets from first, not order numbers, in ascending order: with first = 20, orders 21
// and 23 come back as {1, 3}. Both ends of the range are included and the company is not filtered.
QList<int> ordersFrom(Database &db, int first, int last)
{
    QList<int> orders;
    QSqlQuery q = db.exec(s("SELECT COD_PED FROM PEDIDO_TESTE WHERE COD_PED BETWEEN ? AND ?"
                            " ORDER BY COD_PED"),
                          {first, last});
    while (q.next())
        orders << q.value(0).toInt() - first;
    return orders;
}

} // namespace

// Savepoints at the same depth, one after another and in one transaction after another, each
// undo only what was written under it.
TEST(DbTransaction, NestedSavepointsUndoOnlyTheirOwnWritesRunAfterRun)
{
    // kept lists the digits whose orders must survive the script, ascending, as ordersFrom returns
    // them.
    struct Case {
        const char *script;
        QList<int> kept;
    };
    // In "S1S2S3BRS4BR5", 3 is undone by the first 'B', the 'R' folds 2 into the outer savepoint,
    // 4 is undone at the depth 2 had, and 5 is written after all are closed, which leaves {1, 2,
    // 5}. In "S1S2RBS3R", 2 was released into the outer savepoint and so goes with 1 when that one
    // is rolled back, which leaves {3}.
    const Case cases[] = {
        {"1S2B3", {1, 3}},
        {"S1S2BS3RR", {1, 3}},
        {"S1S2RBS3R", {3}},
        {"S1S2S3BRS4BR5", {1, 2, 5}},
        {"S1RS2BS3R", {1, 3}},
        {"SS1BS2RS3BR", {2}},
    };
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    int base = 0;
    // The second run repeats the scripts on the same connection, so savepoints open again at
    // depths already used and ended in earlier transactions.
    for (int run = 0; run < 2; ++run) {
        for (const Case &c : cases) {
            // Steps of 10 give each script its own range, from 10 to 120 over the twelve passes,
            // so rows committed by earlier scripts neither collide with its keys nor show up in
            // its result.
            base += 10;
            Transaction tx(db);
            runSavepointScript(db, c.script, base);
            tx.commit();
            EXPECT_EQ(ordersFrom(db, base, base + 9), c.kept) << c.script << " run " << run;
        }
    }
}

// A savepoint that an outer one's end took with it is gone, as the engine says.
TEST(DbTransaction, ASavepointEndedWithItsOuterOneCannotBeRolledBackAfter)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    Transaction tx(db);
    Savepoint outer(db);
    Savepoint inner(db);
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 1)"));
    // Releasing the outer savepoint ends the inner one in the database as well, though the C++
    // object inner is still alive. Order 1 stays as part of the transaction.
    outer.release();
    {
        Savepoint next(db);
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 2)"));
        next.rollback();
    }
    // Order 1 must have survived next.rollback(), which was opened after the release and undoes
    // just order 2.
    EXPECT_EQ(ordersFrom(db, 0, 9), QList<int>{1});
    // The last statement: on PostgreSQL the failure aborts the transaction.
    EXPECT_THROW(inner.rollback(), DbError);
}

// One kept past its end (its outer one's, or its transaction's) is not the savepoint now open at
// its depth: using it fails and leaves that one and its writes alone.
TEST(DbTransaction, ASavepointKeptPastItsEndLeavesTheLaterOneAtItsDepthAlone)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const auto insert = [&db](int order) {
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"), {order});
    };
    {
        Transaction tx(db);
        Savepoint outer(db);
        Savepoint inner(db);
        insert(1);
        outer.release();
        // These two take the depths that outer and inner had, so the stale inner now stands at the
        // depth of nextInner. A savepoint identified by depth alone would let inner.rollback()
        // undo order 2.
        Savepoint next(db);
        Savepoint nextInner(db);
        insert(2);
        // The last statement on PostgreSQL: the failure aborts the transaction there.
        EXPECT_THROW(inner.rollback(), DbError);
        // In the aborted transaction the releases and the commit below could not succeed, so the
        // rest of the test is left out on this engine.
        if (db.engine() == Engine::Postgres)
            return;
        nextInner.release();
        next.release();
        tx.commit();
    }
    // Declared outside the block so that the savepoint object outlives the transaction it was
    // opened in.
    std::optional<Savepoint> stale;
    {
        Transaction tx(db);
        stale.emplace(db);
        insert(3);
        // Ends the savepoint held by stale along with the transaction, and keeps order 3.
        tx.commit();
    }
    Transaction tx(db);
    // Opens at the first depth of a new transaction, the place stale held in the earlier one. The
    // failed rollback of stale must not touch it or order 4.
    Savepoint fresh(db);
    insert(4);
    EXPECT_THROW(stale->rollback(), DbError);
    fresh.release();
    tx.commit();
    // All four orders are expected: neither refused rollback undid a write made under a later
    // savepoint.
    EXPECT_EQ(ordersFrom(db, 0, 9), (QList<int>{1, 2, 3, 4}));
}

// A change of schema lets go of the kept statements, never of the savepoints open.
TEST(DbTransaction, SavepointsOpenOverAChangeOfSchemaUndoTheirOwnWrites)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    // The second run works on the connection whose kept statements were let go in the first, and
    // again opens savepoints at the same depths.
    for (int run = 0; run < 2; ++run) {
        const int base = 10 * (run + 1);
        Transaction tx(db);
        Savepoint outer(db);
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"), {base + 1});
        Savepoint inner(db);
        // The schema changes while outer and inner are both open. The name carries the run number,
        // so the two runs do not ask for the same table.
        db.exec(s("CREATE TABLE OUTRA_TESTE_%1 (X INTEGER)").arg(run));
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"), {base + 2});
        // Undoes order base + 2, and the new table with it, since both engines treat CREATE TABLE
        // as part of the transaction.
        inner.rollback();
        // Opened after the rollback and released, so its order base + 3 stays. With base + 1 from
        // outer that gives the offsets {1, 3}.
        Savepoint last(db);
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"), {base + 3});
        last.release();
        outer.release();
        tx.commit();
        EXPECT_EQ(ordersFrom(db, base, base + 9), (QList<int>{1, 3})) << "run " << run;
    }
}

namespace {

// The descriptors of the process open on SQLite's temporary files, which it names "etilqs_…".
int openEngineTempFiles()
{
    int open = 0;
    const QDir fds(s("/proc/self/fd"));
    // Entries here are links to what each descriptor has open. SQLite deletes its temporary files
    // while still using them, which leaves the links broken: QDir::System keeps such entries in
    // the list, and contains() still matches when Linux adds " (deleted)" to the target.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        open += fd.symLinkTarget().contains(s("etilqs_")) ? 1 : 0;
    return open;
}

} // namespace

TEST(DbTransaction, ASavepointOfSomeHundredPagesIsUndoneFromMemory)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    // The check needs both SQLite's way of naming temporary files and the /proc folder, so it is
    // skipped where either is absent.
    if (db.engine() != Engine::Sqlite || !QDir(s("/proc/self/fd")).exists())
        GTEST_SKIP() << "SQLite's own undo journal, seen through Linux's descriptors";
    // Far longer than the 60 characters declared for CLIENTE. SQLite does not enforce the length,
    // and long values spread 400 rows over many pages.
    const QString customer(900, u'x');
    {
        Transaction tx(db);
        for (int order = 1; order <= 400; ++order)
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, CLIENTE, VALOR) VALUES "
                      "(1, ?, ?, 1)"),
                    {order, customer});
        // Committed first, so that the undo measured below belongs to the UPDATE alone and not to
        // the inserts.
        tx.commit();
    }
    Transaction tx(db);
    {
        // Every page of the table and of its index changes: some 400 KiB to undo.
        Savepoint sp(db);
        db.exec(s("UPDATE PEDIDO_TESTE SET CLIENTE = ?, VALOR = 2"), {QString(900, u'y')});
        // Must be read while the savepoint is still open and holds its undo: after the rollback a
        // temporary file could already be gone and the count would prove nothing.
        EXPECT_EQ(openEngineTempFiles(), 0);
        sp.rollback();
    }
    // Shows that the transaction still takes writes after the rollback. The 400 restored orders
    // and this one make 401.
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, 401});
    tx.commit();
    EXPECT_EQ(countOrders(db), 401);
    // Tests both changed columns together, so a row counts just when its old text and its old
    // amount are both back.
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE WHERE CLIENTE = ? AND VALOR = 1"),
                        {customer})
                  .toInt(),
              400);
}

// One statement whose undo passes several MiB (a month's documents put in the work tables in one
// INSERT … SELECT, a mass update) runs and is undone as a small one is.
TEST(DbTransaction, AStatementWithAnUndoOfManyMegabytesRunsAndIsUndone)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const QString customer(60, u'x');
    constexpr int orders = 100000; // every page of the table and its index: some 16 MiB to undo
    // The recursive query yields 1 and then X + 1 while X < 100000, so the last number is 100000
    // and the orders run from 1 to 100000 in a single statement.
    db.write(s("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < ?)"
               " INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, CLIENTE, VALOR) SELECT 1, X, ?, 1"
               " FROM N"),
             {orders, customer});
    Transaction tx(db);
    {
        Savepoint sp(db);
        // write() reports the number of rows changed, which shows that the whole table was updated
        // before it is undone.
        EXPECT_EQ(db.write(s("UPDATE PEDIDO_TESTE SET CLIENTE = ?, VALOR = 2"),
                           {QString(60, u'y')}),
                  orders);
        sp.rollback();
    }
    // Runs in the same transaction after the large rollback, and changes the 50000 orders of the
    // lower half.
    EXPECT_EQ(db.write(s("UPDATE PEDIDO_TESTE SET VALOR = 3 WHERE COD_PED <= ?"), {orders / 2}),
              orders / 2);
    tx.commit();
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM PEDIDO_TESTE WHERE CLIENTE = ?"), {customer})
                  .toInt(),
              orders);
    // The lower half holds 3 and the upper half is back at 1: 50000 * 3 + 50000 = 200000. Had the
    // undone 2 remained in the upper half, the sum would be 250000.
    EXPECT_EQ(db.scalar(s("SELECT SUM(VALOR) FROM PEDIDO_TESTE")).toInt(),
              orders / 2 * 3 + orders / 2);
}

// The second connection is closed before use, so starting the transaction fails in the Transaction
// constructor. Just the beginning of the message is compared, because the text that follows it
// comes from the system and may vary.
TEST(DbTransaction, BeginFailureCarriesTheSystemMessage)
{
    TestDatabase t;
    auto other = t.openAnother();
    other->close();
    try {
        Transaction tx(*other);
        FAIL() << "began on a closed connection";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            s("ERRO ao iniciar transação no banco de dados!\nMsg.Original: ")))
            << e.message().toStdString();
    }
}

TEST(DbValues, DatesAmountsAndTextRoundTripOnBothEngines)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const QDate day(2026, 7, 1);
    // The 250 milliseconds are there to show that the fraction of a second survives storage and
    // reading.
    const QDateTime when(QDate(2026, 7, 1), QTime(13, 45, 7, 250));
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, CLIENTE, VALOR, EMISSAO, ALTERADO) "
              "VALUES (?, ?, ?, ?, ?, ?)"),
            {1, 7, s("Conceição Ação"), 1234.56, day, when});
    // The date is bound in the condition too, so the row is found just if a bound date compares
    // equal to the stored one.
    QSqlQuery q = db.exec(
        s("SELECT CLIENTE, VALOR, EMISSAO, ALTERADO FROM PEDIDO_TESTE WHERE EMISSAO = ?"), {day});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), s("Conceição Ação"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1234.56);
    // SQLite has no date type of its own, so a date may come back as text. toDate and toDateTime
    // bring either engine's value to the same Qt type.
    EXPECT_EQ(toDate(q.value(2)), day);
    EXPECT_EQ(toDateTime(q.value(3)), when);
    // The name is given in lower case on purpose: the lookup must ignore case. NUMERIC(15,2) gives
    // 2, while a VARCHAR has no scale and yields an empty optional.
    EXPECT_EQ(*columnScale(s("pedido_teste"), s("valor")), 2);
    EXPECT_FALSE(columnScale(s("PEDIDO_TESTE"), s("CLIENTE")).has_value());
}

// A text date reads as the date "yyyy-MM-dd" names, with whatever follows it; a text that names
// none reads as no date.
TEST(DbValues, ATextDateReadsAsTheDateItNames)
{
    // The valid cases include a leap day, since 2024 has a 29 February. The rejected ones cover
    // days and months that do not exist, year 0, which QDate does not have, digits missing from
    // month or day, and another order of the parts.
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"2026-07-01", QDate(2026, 7, 1)},
        {"2026-12-31 23:59:59.999", QDate(2026, 12, 31)},
        {"2024-02-29T08:00:00", QDate(2024, 2, 29)},
        {"0001-01-01", QDate(1, 1, 1)},
        {"2026-02-30", QDate()},
        {"2026-13-01", QDate()},
        {"2026-00-10", QDate()},
        {"0000-01-01", QDate()},
        {"2026-7-01", QDate()},
        {"2026-07-1", QDate()},
        {"01/07/2026", QDate()},
        {"2026-07-0x", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        // Each text is held to two references: the date written in the table and Qt's own parser
        // applied to the first ten characters, such as "2026-12-31" out of "2026-12-31
        // 23:59:59.999".
        EXPECT_EQ(toDate(QVariant(s(c.text))), c.date) << c.text;
        // As the parser of formats reads it.
        EXPECT_EQ(toDate(QVariant(s(c.text))),
                  QDate::fromString(s(c.text).left(10), s("yyyy-MM-dd")))
            << c.text;
    }
    // Values that are not text: a date passes as it is, a date with time loses the time, and a
    // null variant gives an invalid QDate.
    EXPECT_EQ(toDate(QVariant(QDate(2026, 7, 1))), QDate(2026, 7, 1));
    EXPECT_EQ(toDate(QVariant(QDateTime(QDate(2026, 7, 1), QTime(9, 0)))), QDate(2026, 7, 1));
    EXPECT_EQ(toDate(QVariant()), QDate());
}

// A text is measured against its declared column: one that fits passes, a longer one is refused
// naming the field, and a column without a length (or unknown) takes any text.
TEST(DbValues, ATextLongerThanItsColumnIsRefusedNamingTheField)
{
    // The functions below take no database, so they depend on the columns declared when t is built
    // with this schema.
    TestDatabase t(s(ordersSchema));
    const QString sixty(60, u'x');
    EXPECT_EQ(*columnLength(s("pedido_teste"), s("cliente")), 60);
    EXPECT_FALSE(columnLength(s("PEDIDO_TESTE"), s("VALOR")).has_value());
    // Exactly 60 characters is the limit and still fits. The next two calls pass 120 characters,
    // to a date column that has no length and to a table that is not declared.
    EXPECT_NO_THROW(requireFitsColumn(s("PEDIDO_TESTE"), s("CLIENTE"), sixty, s("Cliente")));
    EXPECT_NO_THROW(requireFitsColumn(s("PEDIDO_TESTE"), s("EMISSAO"), sixty + sixty, s("X")));
    EXPECT_NO_THROW(requireFitsColumn(s("SEM_TABELA"), s("CLIENTE"), sixty + sixty, s("X")));
    // One character over the limit. The message must carry the caller's label for the field, the
    // limit of 60 and the length given, 61.
    try {
        requireFitsColumn(s("PEDIDO_TESTE"), s("CLIENTE"), sixty + u'x', s("Cliente"));
        FAIL() << "a text of 61 characters fitted a column of 60";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("O campo Cliente aceita até 60 caracteres (informados 61)."));
    }
}

// Reading one result while other statements run on the connection (a lookup per row, a
// statement prepared midway) must still yield every row on both engines.
TEST(DbValues, AResultIsReadWholeWhileOtherStatementsRun)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    for (int order = 1; order <= 5; ++order)
        db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, VALOR) VALUES (1, ?, ?)"),
                {order, order * 10});
    QSqlQuery rows = db.exec(s("SELECT COD_PED FROM PEDIDO_TESTE ORDER BY COD_PED"));
    // Prepared while rows is already open, the first of the interruptions that the outer result
    // must survive.
    QSqlQuery lookup = db.prepare(s("SELECT VALOR FROM PEDIDO_TESTE WHERE COD_PED = ?"));
    QList<int> seen;
    while (rows.next()) {
        const int order = rows.value(0).toInt();
        // The same prepared statement is run again for each row with a new order: for order 3 it
        // must find 30.
        db.execPrepared(lookup, {order});
        ASSERT_TRUE(lookup.next());
        EXPECT_DOUBLE_EQ(lookup.value(0).toDouble(), order * 10);
        // Writes to the table being read. It changes CLIENTE alone, so neither the key nor the
        // sort order of the open result is affected.
        db.exec(s("UPDATE PEDIDO_TESTE SET CLIENTE = 'X' WHERE COD_PED = ?"), {order});
        seen.append(order);
    }
    // A result cut short or restarted by the other statements would show here as missing or
    // repeated orders.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5}));
}

TEST(DbValues, DateTextsAsTheEnginesKeepThem)
{
    // A date without a time reads as the start of its day. PostgreSQL keeps microseconds and QTime
    // milliseconds, so ".250" and ".250000" must both give 250. Texts that name no date give an
    // invalid QDateTime.
    const QDate day(2026, 7, 1);
    const struct {
        const char *text;
        QDateTime expected;
    } cases[] = {
        {"2026-07-01", day.startOfDay()},
        {"2026-07-01 13:45", QDateTime(day, QTime(13, 45))},
        {"2026-07-01T13:45:07", QDateTime(day, QTime(13, 45, 7))},
        {"2026-07-01 13:45:07.250", QDateTime(day, QTime(13, 45, 7, 250))},
        {"2026-07-01 13:45:07.250000", QDateTime(day, QTime(13, 45, 7, 250))},
        {"2026-02-30", QDateTime()},
        {"01/07/2026", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toDateTime(QVariant(QString::fromLatin1(c.text))), c.expected) << c.text;
}

TEST(DbValues, FoldedSearchIgnoresCaseAndAccents)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, CLIENTE) VALUES (1, 1, ?)"),
            {s("São João Ltda")});
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED, CLIENTE) VALUES (1, 2, ?)"),
            {s("Outro")});
    // The same folding wraps the column and the bound pattern, so both sides lose case and accents
    // before LIKE compares them. The '%' signs must pass through the folding unchanged to keep
    // their meaning.
    const QString sql = s("SELECT COD_PED FROM PEDIDO_TESTE WHERE ") +
                        db.dialect().foldExpression(s("CLIENTE")) + s(" LIKE ") +
                        db.dialect().foldExpression(s("?"));
    QSqlQuery q = db.exec(sql, {s("%sao joão%")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // "Outro" must not match, which shows that the pattern still filters after folding.
    EXPECT_FALSE(q.next());
}

// The server's folding (an extension or its stand-in on PostgreSQL) agrees with the program's
// for every letter of Portuguese text.
TEST(DbValues, ServerFoldingAgreesWithTheProgramsFolding)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    const QString text = s("Ação Pão Açúcar Ônibus Êxito Água Índio Lâmpada Vôo Über Niño àèìòù");
    const QVariant folded = db.scalar(s("SELECT ") + db.dialect().foldExpression(s("?")), {text});
    EXPECT_EQ(folded.toString(),
              s("ACAO PAO ACUCAR ONIBUS EXITO AGUA INDIO LAMPADA VOO UBER NINO AEIOU"));
    // The program's own folding must give the same text, otherwise a term folded in the program
    // would miss values folded by the server.
    EXPECT_EQ(folded.toString(), foldText(text));
}

// Item rows keep a product as it was keyed. The integer code of the text finds the product by
// its key exactly where the text comparison with the code's decimal text did, and no text fails
// the statement (PostgreSQL refuses a bare cast of 'ABC').
TEST(DbValues, IntegerCodeOfAKeyedTextFindsTheProductByItsKey)
{
    // Products have an integer key and items a text code. That difference in type is what the
    // integerCode expression has to bridge in the join.
    TestDatabase t(s(R"(
CREATE TABLE PRODUTO_TESTE (
  COD_EMP INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_PROD)
);
CREATE TABLE ITEM_TESTE (
  ITEM INTEGER NOT NULL,
  COD_PROD VARCHAR(25),
  PRIMARY KEY (ITEM)
);
)"));
    Database &db = t.db();
    // The codes take in zero, a negative number and the largest 32-bit integer. The description
    // repeats the code as text, so a joined row shows which product it found.
    for (const int code : {0, 12, -3, 2147483647})
        db.exec(s("INSERT INTO PRODUTO_TESTE (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, ?, ?)"),
                {code, QString::number(code)});
    struct Case {
        const char *text;
        QVariant code;
    };
    // A text has a code just when it is exactly how a 32-bit integer is written. "0012", "-0" and
    // texts with blanks are spelled differently, and 2147483648 is one past the largest value.
    const Case cases[] = {{"12", 12},           {"0", 0},           {"-3", -3},
                          {"2147483647", 2147483647},               {"0012", QVariant()},
                          {"12a", QVariant()},  {"ABC", QVariant()}, {" 12", QVariant()},
                          {"12 ", QVariant()},  {"", QVariant()},   {"-0", QVariant()},
                          {"2147483648", QVariant()},               {"7891234567895", QVariant()}};
    int item = 0;
    for (const Case &c : cases)
        db.exec(s("INSERT INTO ITEM_TESTE (ITEM, COD_PROD) VALUES (?, ?)"), {++item, s(c.text)});
    // A NULL code comes after the thirteen cases as item 14, and is checked separately once the
    // loop is done.
    db.exec(s("INSERT INTO ITEM_TESTE (ITEM, COD_PROD) VALUES (?, NULL)"), {++item});

    // Used twice in the statement, as a selected column and as the join condition, so the value
    // checked is the one that found the product.
    const QString code = db.dialect().integerCode(s("I.COD_PROD"));
    const QString joined = s("SELECT I.ITEM, ") + code +
                           s(", P.DESCRICAO, I.COD_PROD FROM ITEM_TESTE I"
                             " LEFT JOIN PRODUTO_TESTE P ON P.COD_EMP = 1 AND P.COD_PROD = ") +
                           code + s(" ORDER BY I.ITEM");
    QSqlQuery q = db.exec(joined);
    // The reference result: the key is turned into text and compared as text. Both queries are
    // sorted by ITEM, so they can be read side by side, one row per case.
    QSqlQuery byText = db.exec(s("SELECT P.DESCRICAO FROM ITEM_TESTE I LEFT JOIN PRODUTO_TESTE P"
                                 " ON P.COD_EMP = 1 AND CAST(P.COD_PROD AS VARCHAR(25)) ="
                                 " I.COD_PROD ORDER BY I.ITEM"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(q.next());
        ASSERT_TRUE(byText.next());
        EXPECT_EQ(q.value(1).isNull(), c.code.isNull());
        if (!c.code.isNull()) {
            EXPECT_EQ(q.value(1).toLongLong(), c.code.toLongLong());
        }
        EXPECT_EQ(q.value(2).toString(), byText.value(0).toString());
        // A product exists for each valid code in the table, so the description is missing exactly
        // where the code is.
        EXPECT_EQ(q.value(2).isNull(), c.code.isNull());
        // The program's reading of the text read agrees with the statement's.
        const std::optional<int> read = integerCodeValue(q.value(3).toString());
        EXPECT_EQ(read.has_value(), !q.value(1).isNull());
        if (read) {
            EXPECT_EQ(*read, q.value(1).toLongLong());
        }
    }
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());

    if (db.engine() == Engine::Sqlite) {
        // The product is read by its key, once per item, not scanned.
        QStringList plan;
        // The fourth column of SQLite's plan holds the readable description of each step.
        QSqlQuery p = db.exec(s("EXPLAIN QUERY PLAN ") + joined);
        while (p.next())
            plan << p.value(3).toString();
        const QString text = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(s("SEARCH P USING"))) << text.toStdString();
        // The key is (COD_EMP, COD_PROD). Seeing COD_PROD=? in the plan shows that the code itself
        // narrows the search and not the company alone, which would walk through all of its
        // products.
        EXPECT_TRUE(text.contains(s("COD_PROD=?"))) << text.toStdString();
        EXPECT_FALSE(text.contains(s("SCAN P"))) << text.toStdString();
    }
}

// A code kept in a fixed-width CHAR column reads as the same number on both engines: PostgreSQL
// pads the value there, SQLite does not.
TEST(DbValues, IntegerCodeOfAFixedWidthTextIgnoresItsPadding)
{
    TestDatabase t(s(R"(
CREATE TABLE ITEM_FIXO (
  ITEM INTEGER NOT NULL,
  COD_PROD CHAR(25),
  PRIMARY KEY (ITEM)
);
)"));
    Database &db = t.db();
    // PostgreSQL stores "3" here as 3 followed by 24 blanks, which must still read as 3. A leading
    // blank is part of the text itself and gives no code, as in a VARCHAR column.
    const struct {
        const char *text;
        QVariant code;
    } cases[] = {{"3", 3}, {"2147483647", 2147483647}, {" 3", QVariant()}, {"3a", QVariant()},
                 {"0012", QVariant()}};
    int item = 0;
    for (const auto &c : cases)
        db.exec(s("INSERT INTO ITEM_FIXO (ITEM, COD_PROD) VALUES (?, ?)"), {++item, s(c.text)});
    QSqlQuery q = db.exec(s("SELECT ") + db.dialect().integerCode(s("COD_PROD")) +
                          s(" FROM ITEM_FIXO ORDER BY ITEM"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), c.code.isNull());
        if (!c.code.isNull()) {
            EXPECT_EQ(q.value(0).toLongLong(), c.code.toLongLong());
        }
    }
}

TEST(DbSchema, AddsColumnsThatALaterVersionDeclares)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    // A row written before the change, so that the new column has to be added to a table already
    // holding data.
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 1)"));
    // Drops the registered declarations but leaves the table in the database, as when a newer
    // program meets an older database.
    clearSchemas();
    registerSchema(s("test"), s(ordersSchema)
                                  .replace(s("ALTERADO TIMESTAMP,"),
                                           s("ALTERADO TIMESTAMP,\n  OBS VARCHAR(200),")));
    applySchema(db);
    applySchema(db); // idempotent
    // Works just if OBS was added and the earlier row was kept: the UPDATE needs both.
    db.exec(s("UPDATE PEDIDO_TESTE SET OBS = ? WHERE COD_PED = 1"), {s("nova coluna")});
    EXPECT_EQ(db.scalar(s("SELECT OBS FROM PEDIDO_TESTE")).toString(), s("nova coluna"));
}

// A view over another area's table is made only when that area is set up too.
TEST(DbSchema, AViewWaitsForTheTablesItReads)
{
    const char *const view =
        "CREATE VIEW VW_TESTE_CLIENTE AS SELECT P.COD_PED, C.NOME FROM PEDIDO_TESTE P"
        " LEFT JOIN CLIENTE_TESTE C ON C.COD_CLI = P.COD_PED";
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    clearSchemas();
    // ordersSchema already ends with a semicolon, so the joined text holds an empty statement that
    // registration has to pass over.
    registerSchema(s("pedidos"), s(ordersSchema) + s(";\n") + s(view));
    applySchema(db);
    // applySchema() did not fail over the absent CLIENTE_TESTE, it left the view out. Reading the
    // view is therefore what throws.
    EXPECT_ANY_THROW(db.exec(s("SELECT COUNT(*) FROM VW_TESTE_CLIENTE")));
    registerSchema(s("clientes"),
                   s("CREATE TABLE CLIENTE_TESTE (COD_CLI INTEGER, NOME VARCHAR(40))"));
    // The second pass finds both tables and makes the view held back before. Order 7 then joins
    // client 7 and reads ANA.
    applySchema(db);
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 7)"));
    db.exec(s("INSERT INTO CLIENTE_TESTE (COD_CLI, NOME) VALUES (7, 'ANA')"));
    EXPECT_EQ(db.scalar(s("SELECT NOME FROM VW_TESTE_CLIENTE")).toString(), s("ANA"));
}

// A view over a view waits for what the inner one reads, and both are remade in either order.
TEST(DbSchema, AViewOverAViewWaitsForTheInnerOnesTablesAndIsRemade)
{
    // The second view names just the first one, so its need for CLIENTE_TESTE has to be followed
    // through the inner view.
    const char *const views =
        "CREATE VIEW VW_TESTE_NOMES AS SELECT P.COD_PED, C.NOME FROM PEDIDO_TESTE P"
        " JOIN CLIENTE_TESTE C ON C.COD_CLI = P.COD_PED;\n"
        "CREATE VIEW VW_TESTE_NOMES_ANA AS SELECT COD_PED FROM VW_TESTE_NOMES WHERE NOME = 'ANA'";
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    clearSchemas();
    registerSchema(s("pedidos"), s(ordersSchema) + s(";\n") + s(views));
    applySchema(db);
    EXPECT_ANY_THROW(db.exec(s("SELECT COUNT(*) FROM VW_TESTE_NOMES_ANA")));
    registerSchema(s("clientes"),
                   s("CREATE TABLE CLIENTE_TESTE (COD_CLI INTEGER, NOME VARCHAR(40))"));
    applySchema(db);
    // Now both views exist already, so this pass has to cope with one depending on the other while
    // they are remade.
    applySchema(db);
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 7)"));
    db.exec(s("INSERT INTO CLIENTE_TESTE (COD_CLI, NOME) VALUES (7, 'ANA')"));
    EXPECT_EQ(db.scalar(s("SELECT COD_PED FROM VW_TESTE_NOMES_ANA")).toInt(), 7);
}

// A later version declaring a column wider widens it on PostgreSQL, whose columns keep their
// declared precision; a wider stored column is never narrowed.
TEST(DbSchema, WidensNumericColumnsThatALaterVersionDeclaresWider)
{
    // The stored table is narrower than the later declaration in QTD and wider in VALOR, so one
    // pass has to change one column and leave the other.
    TestDatabase t(
        s("CREATE TABLE SALDO_TESTE (COD INTEGER, QTD NUMERIC(9,2), VALOR NUMERIC(18,4))"));
    Database &db = t.db();
    clearSchemas();
    registerSchema(
        s("saldos"),
        s("CREATE TABLE SALDO_TESTE (COD INTEGER, QTD NUMERIC(15,3), VALOR NUMERIC(15,2))"));
    applySchema(db);
    // The first amount has 12 digits before the point and 3 after, filling NUMERIC(15,3), while
    // the stored NUMERIC(9,2) has room for 7 before it. The second needs 4 decimals, and a VALOR
    // narrowed to scale 2 would round it to .23.
    db.exec(s("INSERT INTO SALDO_TESTE (COD, QTD, VALOR) VALUES (1, ?, ?)"),
            {QVariant(123456789012.004), QVariant(12345678901.2345)});
    EXPECT_DOUBLE_EQ(db.scalar(s("SELECT QTD FROM SALDO_TESTE")).toDouble(), 123456789012.004);
    EXPECT_DOUBLE_EQ(db.scalar(s("SELECT VALOR FROM SALDO_TESTE")).toDouble(), 12345678901.2345);
    // SQLite does not enforce a declared precision, so just PostgreSQL's catalogue can show that
    // QTD was widened and VALOR kept at 18,4.
    if (db.engine() == Engine::Postgres) {
        QSqlQuery q = db.exec(s("SELECT upper(column_name), numeric_precision, numeric_scale FROM"
                                " information_schema.columns WHERE upper(table_name) = "
                                "'SALDO_TESTE' AND data_type = 'numeric' ORDER BY 1"));
        QStringList types;
        while (q.next())
            types << s("%1 %2,%3")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        EXPECT_EQ(types, (QStringList{s("QTD 15,3"), s("VALOR 18,4")}));
    }
}

// A text column a later version declares longer takes the longer value on both engines; a
// longer stored column keeps its length.
TEST(DbSchema, LengthensTextColumnsThatALaterVersionDeclaresLonger)
{
    // TIPO and SIGLA are shorter here than in the later declaration, and OBS is longer, so growth
    // and the refusal to shrink are covered together.
    TestDatabase t(s("CREATE TABLE DOC_TESTE (COD INTEGER, TIPO VARCHAR(2), SIGLA CHAR(2),"
                     " OBS VARCHAR(40))"));
    Database &db = t.db();
    clearSchemas();
    registerSchema(s("docs"), s("CREATE TABLE DOC_TESTE (COD INTEGER, TIPO VARCHAR(10),"
                                " SIGLA CHAR(3), OBS VARCHAR(20))"));
    applySchema(db);
    // "DUPLICATA" has 9 characters and "ABC" has 3, so on PostgreSQL neither would fit the
    // original 2.
    db.exec(s("INSERT INTO DOC_TESTE (COD, TIPO, SIGLA, OBS) VALUES (1, ?, ?, ?)"),
            {s("DUPLICATA"), s("ABC"), s("OBSERVAÇÃO")});
    EXPECT_EQ(db.scalar(s("SELECT TIPO FROM DOC_TESTE")).toString(), s("DUPLICATA"));
    EXPECT_EQ(db.scalar(s("SELECT SIGLA FROM DOC_TESTE")).toString().trimmed(), s("ABC"));
    if (db.engine() == Engine::Postgres) {
        QSqlQuery q = db.exec(s("SELECT upper(column_name), character_maximum_length FROM"
                                " information_schema.columns WHERE upper(table_name) = "
                                "'DOC_TESTE' AND character_maximum_length IS NOT NULL ORDER BY 1"));
        QStringList lengths;
        while (q.next())
            lengths << q.value(0).toString() + s(" ") + q.value(1).toString();
        EXPECT_EQ(lengths, (QStringList{s("OBS 40"), s("SIGLA 3"), s("TIPO 10")}));
    }
}

TEST(DbSchema, RefusesWhatIsNotPortableDdl)
{
    clearSchemas();
    // The first text is a statement that defines nothing, the second a definition with a type that
    // is not accepted. Both are refused at registration, before a database is involved.
    EXPECT_THROW(registerSchema(s("x"), s("INSERT INTO T VALUES (1)")), Error);
    EXPECT_THROW(registerSchema(s("y"), s("CREATE TABLE T (A MONEY)")), Error);
    // The semicolon inside the comment must not split the text, and the last statement counts
    // although no semicolon ends it, which makes two.
    const QStringList statements = splitStatements(s(
        "-- comment; not a statement\nCREATE TABLE A (X INTEGER);\n\nCREATE TABLE B (Y INTEGER)"));
    EXPECT_EQ(statements.size(), 2);
}

TEST(DbServerClock, ReadsTheServerAndCanBeFixed)
{
    TestDatabase t;
    Database &db = t.db();
    // The server's moment against this machine's: its wall time is its own zone's, which need
    // not be this machine's.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(DataHoraServidor(db).isValid());
    // Instants are compared, which do not depend on a time zone, and two minutes of difference
    // between the clocks are allowed.
    EXPECT_LT(std::abs(db.serverInstantMs() - now), 120000);
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58, 500));
    // From here the readings derive from this one moment: the date functions return its midnight,
    // and HoraServidor returns its time placed on 1900-01-01.
    db.setFixedClock(fixed);
    EXPECT_EQ(DataHoraServidor(db), fixed);
    EXPECT_EQ(DataServidor(db), QDate(2024, 2, 29).startOfDay());
    EXPECT_EQ(HoraServidor(db), QDateTime(QDate(1900, 1, 1), QTime(23, 59, 58, 500)));
    EXPECT_EQ(TRyDbTools::GetServerDate(db), QDate(2024, 2, 29).startOfDay());
    // The two engines differ by design: PostgreSQL has a server process to identify a connection
    // by, while SQLite runs inside the program.
    if (TestDatabase::onPostgres())
        EXPECT_FALSE(db.backendId().isEmpty());
    else
        EXPECT_TRUE(db.backendId().isEmpty());
}

TEST(DbGetNextValue, EmptyTableNullsAndConditions)
{
    TestDatabase t(s(ordersSchema));
    Database &db = t.db();
    // Numbering takes a lock and is refused outside a transaction, so the whole test runs in one.
    Transaction tx(db);
    EXPECT_EQ(TRyDbTools::GetNextValueNoCondition(db, s("PEDIDO_TESTE"), s("COD_PED")), 1);
    // With these rows company 1 gets 41 + 1 = 42, not 100, because company 2 is left out by the
    // condition. Company 3 has no rows and starts at 1, as the empty table did above.
    db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, 41), (2, 99)"));
    EXPECT_EQ(TRyDbTools::GetNextValue(db, s("PEDIDO_TESTE"), {s("COD_EMP")}, {1}, s("COD_PED")),
              42);
    EXPECT_EQ(TRyDbTools::GetNextValue(db, s("PEDIDO_TESTE"), {s("COD_EMP")}, {3}, s("COD_PED")),
              1);
}

TEST(DbGetNextValue, RefusesMismatchedConditionsAndUnknownNames)
{
    TestDatabase t(s(ordersSchema));
    // One field against two values. No transaction is open, yet the message is about the sizes, so
    // that check comes before the one for a transaction.
    try {
        TRyDbTools::GetNextValue(t.db(), s("PEDIDO_TESTE"), {s("COD_EMP")}, {1, 2}, s("COD_PED"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("[TRyDbTools.GetNextValue] \"Condition Fields\" e \"Condition Values\" "
                    "têm tamanhos diferentes"));
    }
    EXPECT_THROW(
        TRyDbTools::GetNextValue(t.db(), s("PEDIDO_TESTE; DROP TABLE X"), {}, {}, s("COD_PED")),
        Error);
    EXPECT_THROW(TRyDbTools::GetNextValue(t.db(), s("PEDIDO_TESTE"), {s("1=1 OR COD_EMP")}, {1},
                                          s("COD_PED")),
                 Error);
}

// A number read outside a transaction is free for every other workstation until it is written.
TEST(DbGetNextValue, RefusesToNumberOutsideATransaction)
{
    TestDatabase t(s(ordersSchema));
    try {
        TRyDbTools::GetNextValueNoCondition(t.db(), s("PEDIDO_TESTE"), s("COD_PED"));
        FAIL() << "numbered outside a transaction";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("O bloqueio de registros só pode ser feito dentro de uma transação."));
    }
    // The refusal must not leave behind a transaction opened on the caller's behalf.
    EXPECT_FALSE(t.db().inTransaction());
}

TEST(DbGetNextValue, TwoConnectionsNeverTakeTheSameNumber)
{
    TestDatabase t(s(ordersSchema));
    constexpr int perWorker = 15;
    onTwoWorkstations(t, s("worker"), [](int, Database &db) {
        for (int i = 0; i < perWorker; ++i) {
            // Reading the number and inserting its row share one transaction, so the other
            // connection cannot read the same maximum in between. With the commit inside the loop,
            // the two workers can take turns.
            Transaction tx(db);
            const int next =
                TRyDbTools::GetNextValue(db, s("PEDIDO_TESTE"), {s("COD_EMP")}, {1}, s("COD_PED"));
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (?, ?)"), {1, next});
            tx.commit();
        }
    });
    // Thirty rows with distinct numbers starting at 1 and a maximum of 30 mean that the numbers
    // run from 1 to 30 with no gap and no repeat.
    EXPECT_EQ(countOrders(t.db()), 2 * perWorker);
    EXPECT_EQ(t.db().scalar(s("SELECT MAX(COD_PED) FROM PEDIDO_TESTE")).toInt(), 2 * perWorker);
}

TEST(DbCounters, CountPerKeyStartAboveAFloorAndGiveBackOnRollback)
{
    // No schema is given, yet the counters work: their table does not depend on the one a test
    // passes in.
    TestDatabase t;
    Database &db = t.db();
    EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("1")), 1);
    EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("1")), 2);
    EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("2")), 1);
    // Key "2" stands at 1, below the floor of 500, so counting goes on from the floor and gives
    // 501.
    EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("2"), 500), 501);
    {
        Transaction tx(db);
        // Taken inside a transaction that ends without a commit, so 3 is free again and the next
        // call returns it once more.
        EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("1")), 3);
    }
    EXPECT_EQ(nextCounterValue(db, s("PEDIDO"), s("1")), 3);
}

TEST(DbCounters, ABlockOfValuesIsWhatAsManyNextValuesWouldHaveBeen)
{
    TestDatabase t;
    Database &db = t.db();
    // Returns the first number of the block: 1 stands for 1, 2 and 3, so the next single value is
    // 4.
    EXPECT_EQ(nextCounterValues(db, s("LOTE"), s("1"), 3), 1);
    EXPECT_EQ(nextCounterValue(db, s("LOTE"), s("1")), 4);
    // The floor of 10 is above the current 4, so the block is 11 and 12 and the following value
    // 13.
    EXPECT_EQ(nextCounterValues(db, s("LOTE"), s("1"), 2, 10), 11);
    EXPECT_EQ(nextCounterValue(db, s("LOTE"), s("1")), 13);
    {
        Transaction tx(db);
        // The block 14 to 17 is dropped with the transaction, so the next one starts at 14 again.
        EXPECT_EQ(nextCounterValues(db, s("LOTE"), s("1"), 4), 14);
    }
    // Rolled back: the block is given back.
    EXPECT_EQ(nextCounterValues(db, s("LOTE"), s("1"), 1), 14);
}

TEST(DbCounters, ALockOutsideATransactionIsRefusedAndWritesNothing)
{
    TestDatabase t;
    Database &db = t.db();
    EXPECT_THROW(lockCounter(db, s("PEDIDO"), s("1")), Error);
    // The refusal must come before the counter's row is created, or a row would remain here.
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM TARVO_CONTADORES")).toInt(), 0);
    Transaction tx(db);
    lockCounter(db, s("PEDIDO"), s("1"));
    // Locking creates the row with value 0, so holding the lock uses up no number.
    EXPECT_EQ(db.scalar(s("SELECT VALOR FROM TARVO_CONTADORES WHERE NOME = 'PEDIDO'")).toInt(), 0);
}

// The first lock of a counter creates its row: a second workstation locking it at the same time
// waits for the first's commit and then reads the order the first wrote.
TEST(DbCounters, ASecondWorkstationWaitsOnACountersFirstLock)
{
    TestDatabase t(s(ordersSchema));
    // Both threads must arrive before either goes on. The first does so once it holds the lock, so
    // the second cannot get to the counter before it.
    std::latch travado(2);
    std::atomic<bool> gravou{false};
    // Plain variables suffice here: the second station alone writes them, and they are read after
    // onTwoWorkstations has returned.
    bool esperou = false;
    int proximoDaSegunda = 0;
    onTwoWorkstations(t, s("balcao"), [&](int estacao, Database &db) {
        // A plain read that locks nothing. Two stations calling it together could both get the
        // same number, so it relies on lockCounter() having been called before it.
        const auto proximo = [&db] {
            return db.scalar(s("SELECT COALESCE(MAX(COD_PED), 0) + 1 FROM PEDIDO_TESTE")).toInt();
        };
        if (estacao == 0) {
            Transaction tx(db);
            lockCounter(db, s("PEDIDO_TESTE"), s("1"));
            const int numero = proximo();
            travado.arrive_and_wait();
            // Gives the second station time to reach its lockCounter() while this transaction is
            // still open. The order is not written yet, so a lock that let it through would make
            // it read 1 as well.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.exec(s("INSERT INTO PEDIDO_TESTE (COD_EMP, COD_PED) VALUES (1, ?)"), {numero});
            // Set before the commit, so a station that got the lock through that commit is certain
            // to see it true.
            gravou = true;
            tx.commit();
            return;
        }
        travado.arrive_and_wait();
        Transaction tx(db);
        lockCounter(db, s("PEDIDO_TESTE"), s("1"));
        // Read as soon as the lock is granted: false would mean that the second station got in
        // while the first was still working.
        esperou = gravou.load();
        proximoDaSegunda = proximo();
        tx.commit();
    });
    EXPECT_TRUE(esperou);
    // The first station wrote order 1, so the second must read 2. A result of 1 would mean it had
    // read before that commit.
    EXPECT_EQ(proximoDaSegunda, 2);
}

TEST(DbConnection, UsedOnlyOnTheThreadThatOpenedIt)
{
    TestDatabase t;
    bool refused = false;
    // The connection belongs to the test's thread, so a plain SELECT from this one has to throw.
    // The exception is caught inside the thread, because one leaving it would end the process.
    std::thread other([&] {
        try {
            t.db().exec(s("SELECT 1"));
        } catch (const Error &) {
            refused = true;
        }
    });
    // Joining first makes the plain bool safe to read.
    other.join();
    EXPECT_TRUE(refused);
}

TEST(DbConnection, OpenFailureIsADbErrorWithTheDriverText)
{
    ConnectionSettings bad;
    bad.engine = Engine::Sqlite;
    // SQLite can create a missing file but not a missing folder, so opening fails on this path.
    bad.sqliteFile = s("/nonexistent-folder/x/y.db");
    try {
        Database::open(bad);
        FAIL();
    } catch (const DbError &e) {
        // Just the fixed beginning is compared, since the driver's own text follows it.
        EXPECT_TRUE(e.message().startsWith(s("ERRO ao conectar com o banco de dados!")))
            << e.message().toStdString();
    }
}

// A read by a column name the result lacks fails the test that made it, naming the column; a
// read of a column it has passes untouched.
TEST(DbUnknownColumn, AReadByANameTheResultLacksFailsTheTest)
{
    TestDatabase t(QStringLiteral("CREATE TABLE T_COLUNA (COD INTEGER, VALOR NUMERIC(12,2))"));
    t.db().exec(QStringLiteral("INSERT INTO T_COLUNA (COD, VALOR) VALUES (1, 10.5)"));
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT COD, VALOR FROM T_COLUNA"));
    // The query has to stand on a row before values are read by name.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("VALOR")).toDouble(), 10.5);
    // The macro passes when the statement reports exactly one non-fatal failure whose text
    // contains the given name, and it keeps that failure from counting against this test. isNull()
    // by name is held to the same rule as value().
    EXPECT_NONFATAL_FAILURE(q.value(QStringLiteral("VALR")), "VALR");
    EXPECT_NONFATAL_FAILURE(q.isNull(QStringLiteral("CODIGO")), "CODIGO");
}
