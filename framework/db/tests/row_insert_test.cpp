#include "framework/core/errors.h"
#include "framework/db/db_error.h"
#include "framework/db/row_insert.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const rowsSchema = R"(
CREATE TABLE LINHA_TESTE (
  ID INTEGER NOT NULL PRIMARY KEY,
  INTEIRO INTEGER,
  GRANDE BIGINT,
  VALOR NUMERIC(15,2),
  QTD NUMERIC(15,3),
  TEXTO VARCHAR(40),
  DATA DATE,
  DATA_HORA TIMESTAMP,
  FLAG CHAR(1),
  PADRAO VARCHAR(3) DEFAULT 'PAD'
);
CREATE TABLE BYTES_TESTE (
  ID INTEGER NOT NULL PRIMARY KEY,
  CONTEUDO BLOB
);
)";

const QStringList columns = {s("ID"),   s("INTEIRO"), s("GRANDE"),    s("VALOR"), s("QTD"),
                             s("TEXTO"), s("DATA"),    s("DATA_HORA"), s("FLAG")};

// Each row as stored but its key, every column as text, in key order.
QStringList stored(Database &db, int from, int to)
{
    QStringList selected;
    for (const QString &c : columns.mid(1) + QStringList{s("PADRAO")})
        selected << s("COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(c);
    QSqlQuery q = db.exec(s("SELECT %1 FROM LINHA_TESTE WHERE ID BETWEEN ? AND ? ORDER BY ID")
                              .arg(selected.join(s(" || '|' || "))),
                          {from, to});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Each row stores what a one-row INSERT of the same values stores: texts with quotes,
// backslashes and control characters, doubles at their shortest, rounding to the column's
// scale, dates, times and nulls of every kind.
TEST(DbRowInsert, RowsStoreWhatOneRowInsertsStore)
{
    TestDatabase t(s(rowsSchema));
    Database &db = t.db();
    const QDate day(2026, 12, 19);
    const QDateTime when(day, QTime(14, 5, 9, 120));
    const QList<QVariantList> cases = {
        {7, qlonglong(9000000000LL), 1234.5, 2.0004, s("ÇÃO \"aspas\" 'apóstrofo'"), day, when,
         s("S")},
        {0, 0, 0.0, 0.0, s(""), QDate(), QDateTime(), QString()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant(),
         QVariant()},
        {-1, qlonglong(-1), s("10.25"), -1.5, s("barra \\ e \\\\ {[]} : ,"), s("2026-01-31"),
         s("2026-01-31 08:00:00"), s("N")},
        {1, 2, 0.1 + 0.2, 1.0 / 3.0, s("tab\tlinha\nfim\x01"), day, when, s("X")},
        // Halves at the column's scale, as the double nearest them holds them.
        {3, 4, 0.125, 0.0015, s("meio"), day, when, s("M")},
        {5, 6, 2.675, 1.0005, QString(40, u'x'), day, when, s("L")},
        {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
         QVariant(QMetaType::fromType<double>()), 1e-9, s("nulos tipados"),
         QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QDateTime>()),
         QVariant(QMetaType::fromType<QString>())},
    };
    const QString one = s("INSERT INTO LINHA_TESTE (%1) VALUES (%2)")
                            .arg(columns.join(s(", ")),
                                 QStringList(columns.size(), s("?")).join(s(", ")));
    QList<QVariantList> rows;
    int id = 0;
    for (const QVariantList &values : cases) {
        db.exec(one, QVariantList{++id} + values);
        rows << QVariantList{1000 + id} + values;
    }
    {
        Transaction tx(db);
        insertRows(db, s("LINHA_TESTE"), columns, rows);
        tx.commit();
    }
    const QStringList single = stored(db, 1, id);
    ASSERT_EQ(single.size(), cases.size());
    EXPECT_EQ(stored(db, 1001, 1000 + id), single);
}

// More rows than one statement holds on either engine, all stored once; a list without rows
// writes nothing.
TEST(DbRowInsert, ManyRowsGoInSlices)
{
    TestDatabase t(s(rowsSchema));
    Database &db = t.db();
    QList<QVariantList> rows;
    for (int i = 1; i <= 12001; ++i)
        rows << QVariantList{i, i % 7, qlonglong(i) * 1000000, i / 100.0, i / 1000.0,
                             QString::number(i), QVariant(), QVariant(), s("S")};
    Transaction tx(db);
    insertRows(db, s("LINHA_TESTE"), columns, {});
    insertRows(db, s("LINHA_TESTE"), columns, rows);
    tx.commit();
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 12001);
    EXPECT_EQ(db.scalar(s("SELECT SUM(INTEIRO) FROM LINHA_TESTE")).toLongLong(),
              [&] {
                  qlonglong sum = 0;
                  for (const QVariantList &r : rows)
                      sum += r[1].toInt();
                  return sum;
              }());
    EXPECT_EQ(db.scalar(s("SELECT TEXTO FROM LINHA_TESTE WHERE ID = 12001")).toString(),
              s("12001"));
}

// Values with no text form of their own (bytes) still go, bound as they are.
TEST(DbRowInsert, BytesAreBound)
{
    TestDatabase t(s(rowsSchema));
    Database &db = t.db();
    const QByteArray bytes("\x00\x01'\\\"fim", 8);
    insertRows(db, s("BYTES_TESTE"), {s("ID"), s("CONTEUDO")}, {{1, bytes}, {2, QByteArray()}});
    EXPECT_EQ(db.scalar(s("SELECT CONTEUDO FROM BYTES_TESTE WHERE ID = 1")).toByteArray(), bytes);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM BYTES_TESTE")).toInt(), 2);
}

// Names other than the code's plain ones, and rows of another width, are refused before any
// statement.
TEST(DbRowInsert, RefusesOtherNamesAndWidths)
{
    TestDatabase t(s(rowsSchema));
    Database &db = t.db();
    const QList<QVariantList> row = {{1, 2}};
    EXPECT_THROW(insertRows(db, s("LINHA_TESTE; DROP"), {s("ID"), s("INTEIRO")}, row), Error);
    EXPECT_THROW(insertRows(db, s("LINHA_TESTE"), {s("ID"), s("inteiro")}, row), Error);
    EXPECT_THROW(insertRows(db, s("LINHA_TESTE"), {}, row), Error);
    EXPECT_THROW(insertRows(db, s("LINHA_TESTE"), {s("ID")}, row), Error);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 0);
}

// A refused row fails the whole list with the engine's text, as a statement's failure does: a
// repeated key is told apart, a trigger's message is shown, and the transaction rolls back.
TEST(DbRowInsert, AFailureIsTheEnginesAndLeavesNothing)
{
    TestDatabase t(s(rowsSchema));
    Database &db = t.db();
    const QStringList two = {s("ID"), s("TEXTO")};
    insertRows(db, s("LINHA_TESTE"), two, {{1, s("um")}});
    try {
        Transaction tx(db);
        insertRows(db, s("LINHA_TESTE"), two, {{2, s("dois")}, {1, s("de novo")}});
        tx.commit();
        FAIL() << "a repeated key was stored";
    } catch (const DbError &e) {
        EXPECT_TRUE(isUniqueViolation(e)) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(s("ERRO ao executar comando no banco de dados!")))
            << e.message().toStdString();
        EXPECT_FALSE(e.connectionLost());
    }
    {
        tarvo::testing::FalhaAoGravar falha(db, s("LINHA_TESTE"), s("disco cheio"));
        Transaction tx(db);
        try {
            insertRows(db, s("LINHA_TESTE"), two, {{3, s("três")}});
            FAIL() << "the trigger let the row through";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(s("disco cheio"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM LINHA_TESTE")).toInt(), 1);
    // The connection goes on as before.
    insertRows(db, s("LINHA_TESTE"), two, {{4, s("quatro")}});
    EXPECT_EQ(db.scalar(s("SELECT TEXTO FROM LINHA_TESTE WHERE ID = 4")).toString(), s("quatro"));
}
