#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::TestDatabase;
using namespace Qt::StringLiterals;

namespace {

const QString schema = u"CREATE TABLE FALHA_ITEM (COD INTEGER NOT NULL, NOME VARCHAR(40), "
                       "PRIMARY KEY (COD))"_s;

int count(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT COUNT(*) FROM FALHA_ITEM"_s);
    q.next();
    return q.value(0).toInt();
}

TEST(FalhaAoGravar, TheTableRefusesTheAskedWritesWithTheMessageUntilTheScopeEnds)
{
    TestDatabase t(schema);
    db::Database &db = t.db();
    db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (1, 'A')"_s);
    {
        FalhaAoGravar falha(db, u"FALHA_ITEM"_s, u"disco cheio"_s, FalhaAoGravar::Insere);
        try {
            db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (2, 'B')"_s);
            ADD_FAILURE() << "the insert went through";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.originalMessage().contains(u"disco cheio"_s))
                << e.originalMessage().toStdString();
        }
        // The other writes go through.
        db.exec(u"UPDATE FALHA_ITEM SET NOME = 'C' WHERE COD = 1"_s);
    }
    db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (2, 'B')"_s);
    EXPECT_EQ(count(db), 2);
}

TEST(FalhaAoGravar, AConditionLimitsTheRefusalToItsRows)
{
    TestDatabase t(schema);
    db::Database &db = t.db();
    FalhaAoGravar falha(db, u"FALHA_ITEM"_s, u"recusado"_s, FalhaAoGravar::Insere,
                        u"NEW.COD = 2"_s);
    db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (1, 'A')"_s);
    EXPECT_THROW(db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (2, 'B')"_s), db::DbError);
    db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (3, 'C')"_s);
    EXPECT_EQ(count(db), 2);
}

TEST(FalhaAoGravar, AFailedWriteInsideATransactionRollsItBackWhole)
{
    TestDatabase t(schema);
    db::Database &db = t.db();
    FalhaAoGravar falha(db, u"FALHA_ITEM"_s, u"it's full"_s);
    EXPECT_THROW(
        {
            db::Transaction tx(db);
            db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (1, 'A')"_s);
            tx.commit();
        },
        db::DbError);
    falha.encerra();
    EXPECT_EQ(count(db), 0);
    db.exec(u"INSERT INTO FALHA_ITEM (COD, NOME) VALUES (1, 'A')"_s);
    db.exec(u"DELETE FROM FALHA_ITEM"_s);
    EXPECT_EQ(count(db), 0);
}

} // namespace
