/*
 * Checks that a dataset can be put back from an image after a transaction is rolled back, so that
 * changes the database lost are pending, or being typed, once more. In the rollback tests
 * TakeImage comes before the write, the write runs inside a Transaction, and RestoreImage follows
 * the rollback. Notes owns the database, its three rows and the dataset.
 */
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Notes {
    // Initialised in the order declared: db refers into t and q is built on db, so these members
    // cannot change places.
    TestDatabase t{u"CREATE TABLE DI_NOTA (COD INTEGER NOT NULL, TEXTO VARCHAR(20),"
                   " PRIMARY KEY (COD))"_s};
    Database &db = t.db();
    Dataset q{db};

    Notes()
    {
        db.exec(u"INSERT INTO DI_NOTA (COD, TEXTO) VALUES (1, 'um'), (2, 'dois'), (3, 'tres')"_s);
        q.setSql(u"SELECT * FROM DI_NOTA ORDER BY COD"_s);
        q.setUpdateTable(u"DI_NOTA"_s);
    }

    QString texts()
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(u"TEXTO"_s).AsString();
        return r.join(u',');
    }
    // Asks the table, not the dataset, so cached changes are left out.
    int rows() { return db.scalar(u"SELECT COUNT(*) FROM DI_NOTA"_s).toInt(); }
};

TEST(DatasetImage, CachedChangesAppliedInARolledBackTransactionArePendingAgain)
{
    Notes n;
    n.q.SetCachedUpdates(true);
    n.q.Open();
    n.q.Edit();
    n.q.FieldByName(u"TEXTO"_s).SetValue(u"UM"_s);
    n.q.Post();
    n.q.Last();
    n.q.Delete();
    n.q.Append();
    n.q.FieldByName(u"COD"_s).SetValue(4);
    n.q.FieldByName(u"TEXTO"_s).SetValue(u"quatro"_s);
    n.q.Post();
    const auto image = n.q.TakeImage();
    {
        Transaction tx(n.db);
        n.q.ApplyUpdates();
        // Applied changes count as settled even before a commit, so the rollback alone would leave
        // nothing pending.
        EXPECT_FALSE(n.q.UpdatesPending());
        tx.rollback();
    }
    n.q.RestoreImage(*image);
    EXPECT_EQ(n.q.ChangeCount(), 3);
    EXPECT_EQ(n.texts(), u"UM,dois,quatro"_s);
    EXPECT_EQ(n.rows(), 3);
    n.q.ApplyUpdates();
    EXPECT_EQ(n.db.scalar(u"SELECT TEXTO FROM DI_NOTA WHERE COD = 1"_s).toString(), u"UM"_s);
    // With 3 deleted and 4 inserted the count is 1; a lost delete would give 2, a lost insert 0.
    EXPECT_EQ(n.db.scalar(u"SELECT COUNT(*) FROM DI_NOTA WHERE COD IN (3, 4)"_s).toInt(), 1);
}

TEST(DatasetImage, ARecordPostedThroughComesBackInInsertWithItsValues)
{
    Notes n;
    n.q.Open();
    n.q.Append();
    n.q.FieldByName(u"COD"_s).SetValue(9);
    n.q.FieldByName(u"TEXTO"_s).SetValue(u"nove"_s);
    const auto image = n.q.TakeImage();
    {
        Transaction tx(n.db);
        n.q.Post();
        tx.rollback();
    }
    n.q.RestoreImage(*image);
    EXPECT_EQ(n.q.State(), DatasetState::Insert);
    EXPECT_EQ(n.q.FieldByName(u"TEXTO"_s).AsString(), u"nove"_s);
    // The unposted record is not counted: 3 here, 4 after Post.
    EXPECT_EQ(n.q.RecordCount(), 3);
    n.q.Post();
    EXPECT_EQ(n.rows(), 4);
    EXPECT_EQ(n.q.RecordCount(), 4);
}

TEST(DatasetImage, RestoringIntoOtherFieldsIsRefused)
{
    Notes n;
    n.q.Open();
    // Holds COD and TEXTO; the query opened below has COD alone.
    const auto image = n.q.TakeImage();
    n.q.Close();
    n.q.setSql(u"SELECT COD FROM DI_NOTA"_s);
    n.q.Open();
    EXPECT_THROW(n.q.RestoreImage(*image), Error);
}

} // namespace
