#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "framework/testing/warning_guard.h"

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

const QString ordersSchema = QStringLiteral(
    "CREATE TABLE PEDIDO_LIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, "
    "PRIMARY KEY (COD_EMP, COD_PED))");
const QString ordersOf =
    QStringLiteral("SELECT COD_PED FROM PEDIDO_LIDO WHERE COD_EMP = ? ORDER BY COD_PED");
const QString allOrders = QStringLiteral("SELECT COD_PED FROM PEDIDO_LIDO ORDER BY COD_PED");

QStringList *heldReads = nullptr;

void recordHeldRead(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (heldReads && context.category && qstrcmp(context.category, "tarvo.db.held_read") == 0)
        heldReads->append(text);
}

// Collects what framework/db logs of held reads instead of failing the test on them.
struct HeldReadLog {
    QStringList texts;
    HeldReadLog()
    {
        heldReads = &texts;
        qInstallMessageHandler(recordHeldRead);
    }
    ~HeldReadLog()
    {
        heldReads = nullptr;
        tarvo::testing::installUnknownFieldGuard();
    }
};

struct Fixture {
    TestDatabase t{ordersSchema};
    Database &db = t.db();
    Fixture()
    {
        for (int order : {1, 2, 3})
            db.exec(QStringLiteral("INSERT INTO PEDIDO_LIDO (COD_EMP, COD_PED) VALUES (1, ?)"),
                    {order});
    }
};

} // namespace

TEST(HeldReads, AReadStillSteppingWhenASqliteTransactionBeginsIsLoggedByItsText)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "PostgreSQL takes its locks by row; a read held there refuses nothing";
    struct Case {
        const char *what;
        std::function<void(Database &, std::optional<QSqlQuery> &)> leave;
        QString held; // the text logged, or empty for none
    };
    const Case cases[] = {
        {"left on its first row",
         [](Database &db, std::optional<QSqlQuery> &q) {
             q = db.exec(ordersOf, {1});
             q->next();
         },
         ordersOf},
        {"run and never read",
         [](Database &db, std::optional<QSqlQuery> &q) { q = db.exec(ordersOf, {1}); }, ordersOf},
        {"run without values, on its first row",
         [](Database &db, std::optional<QSqlQuery> &q) {
             q = db.exec(allOrders);
             q->next();
         },
         allOrders},
        {"finished after its value was read",
         [](Database &db, std::optional<QSqlQuery> &q) {
             q = db.exec(ordersOf, {1});
             q->next();
             q->finish();
         },
         {}},
        {"read to its end",
         [](Database &db, std::optional<QSqlQuery> &q) {
             q = db.exec(ordersOf, {1});
             while (q->next()) {
             }
         },
         {}},
        {"let go by its caller",
         [](Database &db, std::optional<QSqlQuery> &) { db.exec(ordersOf, {1}).next(); }, {}},
        {"read whole at once",
         [](Database &db, std::optional<QSqlQuery> &) { db.rows(ordersOf, {1}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        std::optional<QSqlQuery> query;
        c.leave(f.db, query);
        HeldReadLog log;
        {
            Transaction tx(f.db);
            tx.commit();
        }
        if (c.held.isEmpty()) {
            EXPECT_TRUE(log.texts.isEmpty()) << log.texts.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(log.texts.size(), 1);
            EXPECT_TRUE(log.texts[0].endsWith(c.held)) << log.texts[0].toStdString();
        }
        // A transaction it joins begins nothing, so it finds nothing to log.
        Transaction outer(f.db);
        log.texts.clear();
        Transaction joined(f.db);
        joined.commit();
        EXPECT_TRUE(log.texts.isEmpty());
    }
}

TEST(HeldReads, TheTestBuildFailsTheTestThatBeginsATransactionWithAReadHeld)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "PostgreSQL takes its locks by row; a read held there refuses nothing";
    if (qEnvironmentVariable("TARVO_HELD_READS") == u"log")
        GTEST_SKIP() << "TARVO_HELD_READS=log only logs held reads";
    Fixture f;
    QSqlQuery query = f.db.exec(ordersOf, {1});
    ASSERT_TRUE(query.next());
    EXPECT_NONFATAL_FAILURE(
        {
            Transaction tx(f.db);
            tx.commit();
        },
        "SELECT COD_PED FROM PEDIDO_LIDO WHERE COD_EMP = ? ORDER BY COD_PED");
}

// Why the guard exists: under another workstation's write, a transaction begun with a read of
// its own connection still open fails at once, however long the busy timeout; with the read
// finished it waits for the lock and commits after the other.
TEST(HeldReads, UnderAnotherWorkstationsWriteOnlyATransactionWithNoReadHeldWaitsForTheLock)
{
    if (TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite's one write lock; PostgreSQL locks rows";
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "read held" : "read finished");
        Fixture f;
        QSqlQuery query = f.db.exec(ordersOf, {1});
        ASSERT_TRUE(query.next());
        if (!held)
            query.finish();
        HeldReadLog log;
        bool committed = false;
        QString refusal;
        const bool waited = tarvo::testing::whileAnotherWorkstationWrites(
            f.t, f.db,
            [&] {
                try {
                    Transaction tx(f.db);
                    f.db.exec(QStringLiteral("DELETE FROM PEDIDO_LIDO WHERE COD_PED = 2"));
                    tx.commit();
                    committed = true;
                } catch (const Error &e) {
                    refusal = e.message();
                }
            },
            [](Database &other) {
                other.exec(QStringLiteral("INSERT INTO PEDIDO_LIDO (COD_EMP, COD_PED) "
                                          "VALUES (1, 4)"));
            });
        query.finish();
        EXPECT_EQ(waited, !held);
        EXPECT_EQ(committed, !held) << refusal.toStdString();
        EXPECT_EQ(log.texts.size(), held ? 1 : 0);
        const RowSet left = f.db.rows(ordersOf, {1});
        QList<int> orders;
        for (const QVariantList &row : left.rows)
            orders << row.value(0).toInt();
        EXPECT_EQ(orders, held ? (QList<int>{1, 2, 3, 4}) : (QList<int>{1, 3, 4}));
    }
}
