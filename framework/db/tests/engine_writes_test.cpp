/*
 * Runs the same statements through two routes of the database layer, its engine calls (write,
 * writeReturning, rows) and its Qt-backed exec, and expects the same stored values, the same rows
 * and the same error messages. Most tests open a TestDatabase with one wide table, give the two
 * routes neighbouring IDs or the same read, and compare the results as lists of text. The
 * reference is what Qt does, so few expected values are spelled out. Several tests repeat one
 * statement text on purpose, because what a kept statement carries from one run to the next is
 * what they probe. Some cases run on SQLite alone, as PostgreSQL refuses the values.
 */
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <iterator>

using namespace tarvo;
using namespace tarvo::db;
using tarvo::testing::TestDatabase;

namespace {

// Decodes up to the terminating NUL, so a text that holds a zero character or half a surrogate
// pair can't be written as one literal and is put together from QChar pieces.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// ID is the one NOT NULL column. The shorter inserts in later tests depend on that: they name ID
// and a few others and leave the rest null.
const char *const valuesSchema = R"(
CREATE TABLE VALOR_TESTE (
  ID INTEGER NOT NULL PRIMARY KEY,
  INTEIRO INTEGER,
  GRANDE BIGINT,
  VALOR NUMERIC(15,2),
  QTD NUMERIC(15,4),
  TEXTO VARCHAR(40),
  DATA DATE,
  DATA_HORA TIMESTAMP,
  FLAG CHAR(1)
);
)";

// ID comes first, so a test can put a fresh ID in front of one list of eight values and run the
// same values by both routes. The order of the eight is the order stored() reads them back in.
const QString insertValues = QStringLiteral(
    "INSERT INTO VALOR_TESTE (ID, INTEIRO, GRANDE, VALOR, QTD, TEXTO, DATA, DATA_HORA, FLAG) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Each column as stored, with its storage class where the engine has one.
QStringList stored(Database &db, int id)
{
    // typeof() exists in SQLite and tells an integer 1 from a text '1', which look alike once cast
    // to text. On PostgreSQL the column's declared type settles this, so the cast alone is
    // compared.
    const bool sqlite = db.engine() == Engine::Sqlite;
    QStringList columns = {s("INTEIRO"), s("GRANDE"), s("VALOR"), s("QTD"), s("TEXTO"),
                           s("DATA"),    s("DATA_HORA"), s("FLAG")};
    QStringList selected;
    // The expression holds %1 twice and one arg() call fills both. With 7 in INTEIRO it yields
    // "integer:7" on SQLite and "7" on PostgreSQL; a null yields "null:NULL" on SQLite. COALESCE
    // is needed because joining text with NULL gives NULL, which would lose the type as well.
    for (const QString &c : columns)
        selected << (sqlite ? s("typeof(%1) || ':' || COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(c)
                            : s("COALESCE(CAST(%1 AS TEXT), 'NULL')").arg(c));
    QSqlQuery q = db.exec(
        s("SELECT %1 FROM VALOR_TESTE WHERE ID = ?").arg(selected.join(s(", "))), {id});
    // An ID without a row gives an empty list. Tests that compare two IDs also expect the write to
    // report one row, so two empty lists don't pass for a match.
    QStringList out;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            out << q.value(i).toString();
    return out;
}

} // namespace

// Stores each case twice, once by each route under its own ID, then compares the two rows column
// by column. No stored value is written out here: the Qt row is the expectation.
TEST(DbEngineWrites, AWriteStoresWhatTheQtPathStores)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QDate day(2026, 12, 19);
    // The 120 milliseconds make the comparison cover the fraction of a second, not just whole
    // seconds.
    const QDateTime when(day, QTime(14, 5, 9, 120));
    // Eight values per case, in column order after ID. The fourth case gives texts to the number,
    // date and timestamp columns, so the engine's own conversion from text is compared too.
    QList<QVariantList> cases = {
        {7, qlonglong(9000000000LL), 1234.5, 2.0004, s("ÇÃO acentuada"), day, when, s("S")},
        {0, 0, 0.0, 0.0, s(""), QDate(), QDateTime(), QString()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant(),
         QVariant()},
        {-1, qlonglong(-1), s("10.25"), -1.5, s(" espaços "), s("2026-01-31"),
         s("2026-01-31 08:00:00"), s("N")},
        // Nulls that keep their type, as a query's null columns come, and a long plain text.
        {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
         QVariant(QMetaType::fromType<double>()), 0.5, QString(40, u'x'),
         QVariant(QMetaType::fromType<QDate>()), QVariant(QMetaType::fromType<QDateTime>()),
         QVariant(QMetaType::fromType<QString>())},
    };
    // Values PostgreSQL refuses in these columns, which SQLite stores by its own rules.
    if (!TestDatabase::onPostgres())
        cases.append({true, uint(5), -0.01, 3, QByteArray("bytes"), day, when, false});
    int id = 0;
    // IDs go in pairs: the first case takes 1 and 2, the second 3 and 4. The label turns the odd
    // ID back into the case number, as 3 / 2 + 1 = 2.
    for (const QVariantList &values : std::as_const(cases)) {
        const int viaQt = ++id;
        const int viaWrite = ++id;
        db.exec(insertValues, QVariantList{viaQt} + values);
        EXPECT_EQ(db.write(insertValues, QVariantList{viaWrite} + values), 1);
        EXPECT_EQ(stored(db, viaWrite), stored(db, viaQt)) << "case " << viaQt / 2 + 1;
    }
    // IDs 1 to 4 are the rows of the first two cases, so the count must be 4. The delete matches
    // nothing, as the IDs stay far below 100, and must report 0 without failing.
    EXPECT_EQ(db.write(s("UPDATE VALOR_TESTE SET INTEIRO = ? WHERE ID <= ?"), {42, 4}), 4);
    EXPECT_EQ(db.write(s("DELETE FROM VALOR_TESTE WHERE ID > ?"), {100}), 0);
}

// The same row inserted twice breaks the primary key. Both routes must report that in the same
// words, and the failed statement must be usable again afterwards.
TEST(DbEngineWrites, AFailureSaysWhatTheQtPathSaysAndTheStatementRunsAgain)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QVariantList row = {1, 1, 1, 1.0, 1.0, s("a"), QVariant(), QVariant(), s("S")};
    db.write(insertValues, row);
    QString viaWrite;
    QString viaQt;
    // There is no explicit failure for a write that doesn't throw: viaWrite would stay empty, and
    // the prefix check further down would fail.
    try {
        db.write(insertValues, row);
    } catch (const DbError &e) {
        viaWrite = e.message();
        // A refused row is the statement's fault, not the connection's, so it must not be reported
        // as a lost connection.
        EXPECT_FALSE(e.connectionLost());
    }
    try {
        db.exec(insertValues, row);
    } catch (const DbError &e) {
        viaQt = e.message();
    }
    EXPECT_TRUE(viaWrite.startsWith(s("ERRO ao executar comando no banco de dados!\nMsg.Original: ")))
        << viaWrite.toStdString();
    // Qt's PostgreSQL driver puts the name of its prepared statement into the message, and that
    // name differs from one statement to another. Both messages get "?" in its place, so the rest
    // can be compared word for word.
    static const QRegularExpression name(QStringLiteral("qpsqlpstmt_[0-9a-f]+"));
    EXPECT_EQ(viaWrite.replace(name, s("?")), viaQt.replace(name, s("?")));

    // The same text with a free ID must succeed right after the failure. The count of 2 also shows
    // that the two refused inserts left no row behind.
    QVariantList next = row;
    next[0] = 2;
    EXPECT_EQ(db.write(insertValues, next), 1);
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM VALOR_TESTE")).toInt(), 2);
}

TEST(DbEngineWrites, AnotherNumberOfValuesFailsWithTheQtMessage)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QString update = s("UPDATE VALOR_TESTE SET TEXTO = ? WHERE ID = ?");
    // Runs the text once with the right number of values, so the wrong numbers below meet a
    // statement that has already run. The table is empty and no row changes.
    db.write(update, {s("x"), 1});
    // One value is too few for the two placeholders and three are too many.
    for (const QVariantList &values : {QVariantList{s("x")}, QVariantList{s("x"), 1, 2}}) {
        QString viaWrite;
        QString viaQt;
        try {
            db.write(update, values);
        } catch (const DbError &e) {
            viaWrite = e.message();
        }
        try {
            db.exec(update, values);
        } catch (const DbError &e) {
            viaQt = e.message();
        }
        // Two empty messages would compare equal, so this check is what proves that the write
        // threw. With the comparison below it proves the same for exec.
        EXPECT_FALSE(viaWrite.isEmpty()) << values.size();
        static const QRegularExpression name(QStringLiteral("qpsqlpstmt_[0-9a-f]+"));
        EXPECT_EQ(viaWrite.replace(name, s("?")), viaQt.replace(name, s("?"))) << values.size();
    }
}

// Rolls back one write, then commits a write and an exec made in one transaction, to show that
// both routes take part in the transaction that is open on the connection.
TEST(DbEngineWrites, WritesBelongToTheOpenTransaction)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const auto row = [](int id) {
        return QVariantList{id, 1, 1, 1.0, 1.0, s("a"), QVariant(), QVariant(), s("S")};
    };
    {
        // The inner scopes end the first Transaction object before the second one begins on the
        // same connection.
        Transaction tx(db);
        db.write(insertValues, row(1));
        tx.rollback();
    }
    {
        Transaction tx(db);
        db.write(insertValues, row(2));
        db.exec(insertValues, row(3));
        tx.commit();
    }
    QSqlQuery q = db.exec(s("SELECT ID FROM VALOR_TESTE ORDER BY ID"));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    // Row 1 went with the rollback. Rows 2 and 3 came by different routes and were kept by the
    // same commit.
    EXPECT_EQ(ids, QList<int>({2, 3}));
}

// What one run binds must not leak into the next. The third run puts -0.0 in VALOR and the fourth
// 0.0: the two compare equal as numbers but differ in their bits. The fourth also swaps the
// integer types of INTEIRO and GRANDE while the value stays 1.
TEST(DbEngineWrites, RunsOfOneStatementStoreEachTheirOwnValues)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    // One statement run again and again: values kept from the run before, values of the same
    // bits in another type, nulls and texts between numbers.
    QList<QVariantList> runs = {
        {1, qlonglong(1), 1.0, 2.5, s("a"), QVariant(), QVariant(), s("S")},
        {1, qlonglong(1), 1.0, 2.5, s("a"), QVariant(), QVariant(), s("S")},
        {QVariant(), qlonglong(1), -0.0, 2.5, QString(), QVariant(), QVariant(), s("N")},
        {qlonglong(1), 1, 0.0, QVariant(), s("ação"), QVariant(), QVariant(), QString()},
        {1, 1.0, 0.0, QVariant(QMetaType::fromType<double>()), s("ação"), QVariant(),
         QVariant(), s("")},
        {1, qlonglong(2), 0.0, 2.5, s("a"), QVariant(), QVariant(), s("S")},
        // Zeros, then nulls of the same types: the null flag, not the zero bits, decides.
        {0, qlonglong(0), 0.0, 0.0, s(""), QVariant(), QVariant(), s("S")},
        {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
         QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<double>()),
         QVariant(QMetaType::fromType<QString>()), QVariant(), QVariant(), s("S")},
    };
    // Types PostgreSQL refuses in these columns, with the bits of the run before.
    if (!TestDatabase::onPostgres())
        runs.append({true, uint(2), 0.0, 2.5, s("a"), QVariant(), QVariant(), s("S")});
    int id = 0;
    // The exec and the write alternate on the same text, so the write's earlier values have to
    // survive a Qt run in between without mixing with it.
    for (const QVariantList &values : runs) {
        const int viaQt = ++id;
        const int viaWrite = ++id;
        db.exec(insertValues, QVariantList{viaQt} + values);
        EXPECT_EQ(db.write(insertValues, QVariantList{viaWrite} + values), 1);
        EXPECT_EQ(stored(db, viaWrite), stored(db, viaQt)) << "run " << viaQt / 2 + 1;
    }
}

// The texts of one run are laid out in one buffer that grows as they come: many, long, and
// some not ASCII among them, each lands whole in its own row.
TEST(DbEngineWrites, AWideRunOfTextsStoresEachText)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    QStringList rows;
    QVariantList values;
    QStringList texts;
    // Letters repeat id % 30 times, followed by the number, so lengths rise and fall and no two
    // texts are equal: 31 gives "f31", 60 gives just "60". The longest has 29 letters and a few
    // digits, within the 40 the column allows. IDs 37, 74, 111 and 148 get the accented form.
    for (int id = 1; id <= 150; ++id) {
        const QString text = id % 37 == 0 ? s("ação nº %1").arg(id)
                                          : QString(id % 30, QChar(u'a' + id % 26)) +
                                                QString::number(id);
        rows << s("(?, ?)");
        values << id << text;
        texts << text;
    }
    // One statement with 150 pairs of placeholders, hence 300 values bound in a single run.
    const QString insert = s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES ") + rows.join(s(", "));
    // The second pass sends the same statement and values again, after the delete has freed the
    // IDs, so a repeat has to store the same texts as the first run.
    for (int run = 0; run < 2; ++run) {
        db.exec(s("DELETE FROM VALOR_TESTE"));
        EXPECT_EQ(db.write(insert, values), 150);
        QStringList stored;
        QSqlQuery q = db.exec(s("SELECT TEXTO FROM VALOR_TESTE ORDER BY ID"));
        while (q.next())
            stored << q.value(0).toString();
        EXPECT_EQ(stored, texts) << "run " << run;
    }
}

// Texts are bound as UTF-8 made by the db layer, except those with a surrogate, which the
// engine converts itself: every text stores the same bytes as through Qt, which binds UTF-16.
TEST(DbEngineWrites, TextsOfEveryCharacterWidthStoreWhatTheQtPathStores)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const bool sqlite = db.engine() == Engine::Sqlite;
    // Together the two halves make one character above U+FFFF. Alone, either one is not valid
    // UTF-16 and has no valid UTF-8 form.
    const QChar high(char16_t(0xD834));
    const QChar low(char16_t(0xDD1E));
    struct Case {
        QString text;
        bool sqliteOnly; // a half surrogate, which PostgreSQL refuses
    };
    // The texts sit on the borders between UTF-8 lengths: U+07FF is the last character of two
    // bytes and U+0800 the first of three, while U+D7FF and U+E000 are the neighbours of the
    // surrogate range. The last case holds a zero character, which PostgreSQL text can't store
    // either.
    const Case cases[] = {
        {s("ação São Paulo"), false},
        {s("ß ü \u00ff\u0100") + QChar(char16_t(0x7FF)) + QChar(char16_t(0x800)), false},
        {s("€ 10,00 ") + QChar(char16_t(0xD7FF)) + QChar(char16_t(0xE000)) +
             QChar(char16_t(0xFFFD)), false},
        {s("clave ") + high + low + s(" fim"), false},
        {s("ç") + QString(30, u'x') + s("Ã"), false},
        {s("meio ") + high + s(" só"), true},
        {low + s("ê"), true},
        {s("ção") + high, true},
        {QString(u'a') + QChar(u'\0') + s("é"), true},
    };
    const QString insert = s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (?, ?)");
    // Compares the stored bytes in hex, because reading the text back would decode it and could
    // hide a difference. The length is added since SQLite counts characters up to the first zero
    // character, whereas hex shows all bytes.
    const QString bytes =
        sqlite ? s("SELECT hex(TEXTO) || ':' || length(TEXTO) FROM VALOR_TESTE WHERE ID = ?")
               : s("SELECT encode(convert_to(TEXTO, 'UTF8'), 'hex') || ':' || length(TEXTO)"
                   " FROM VALOR_TESTE WHERE ID = ?");
    int id = 0;
    for (const Case &c : cases) {
        // Skipped before any ID is taken, so on PostgreSQL the label counts the cases that ran.
        if (c.sqliteOnly && !sqlite)
            continue;
        const int viaQt = ++id;
        const int viaWrite = ++id;
        db.exec(insert, {viaQt, c.text});
        EXPECT_EQ(db.write(insert, {viaWrite, c.text}), 1);
        EXPECT_EQ(db.scalar(bytes, {viaWrite}).toString(), db.scalar(bytes, {viaQt}).toString())
            << "case " << id / 2;
        // Binds the same text through a second statement, over the row just written. The bytes
        // must still match the row that Qt inserted.
        EXPECT_EQ(db.write(s("UPDATE VALOR_TESTE SET TEXTO = ? WHERE ID = ?"), {c.text, viaWrite}),
                  1);
        EXPECT_EQ(db.scalar(bytes, {viaWrite}).toString(), db.scalar(bytes, {viaQt}).toString())
            << "case " << id / 2;
        // Matching Qt is not enough for well-formed texts: they must also come back equal to what
        // was given. The others are left out, as half a surrogate can't make the trip through
        // UTF-8 unchanged.
        if (!c.sqliteOnly) {
            EXPECT_EQ(db.scalar(s("SELECT TEXTO FROM VALOR_TESTE WHERE ID = ?"), {viaWrite})
                          .toString(),
                      c.text)
                << "case " << id / 2;
        }
    }
}

TEST(DbEngineWrites, StatementsRunInTurnEachRunWithTheirOwnText)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    // A loop's statements in turn, the last of them each time a text of its own with the same
    // words.
    const QString update = s("UPDATE VALOR_TESTE SET TEXTO = ?, VALOR = ? WHERE ID = ?");
    // The delete asks for the text as well as the ID, so it removes a row only if the update of
    // the pass before stored exactly that text.
    const QString remove = s("DELETE FROM VALOR_TESTE WHERE ID = ? AND TEXTO = ?");
    // Pass n inserts row n, gives it the text "ação n" and the value 10n, then deletes row n - 1.
    // The first pass looks for row 0 and deletes nothing, which is why its expected count is 0.
    // After six passes row 6 alone is left, with 60 in VALOR.
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(db.write(insertValues, {id, id, qlonglong(id), 1.5, 2.0, s("novo"), QVariant(),
                                          QVariant(), s("S")}),
                  1);
        EXPECT_EQ(db.write(update, {s("ação %1").arg(id), id * 10.0, id}), 1);
        // This constructor copies the characters, so the text is equal to the last one but lives
        // in another buffer. Finding the statement must depend on the words, not on the string
        // object.
        EXPECT_EQ(db.write(QString(remove.constData(), remove.size()),
                           {id - 1, s("ação %1").arg(id - 1)}),
                  id > 1 ? 1 : 0);
    }
    QSqlQuery q = db.exec(s("SELECT ID, TEXTO, VALOR, FLAG FROM VALOR_TESTE"));
    // Stops the test when there is no row, since the values read below need one.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 6);
    EXPECT_EQ(q.value(1).toString(), s("ação 6"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 60);
    EXPECT_EQ(q.value(3).toString().trimmed(), s("S"));
    EXPECT_FALSE(q.next());
}

// Prepared statements end with the connection they were made on, so a write after reopen() has to
// work without any from before. The row inserted earlier is updated and read afterwards, so the
// data must outlive the connection.
TEST(DbEngineWrites, AReopenedConnectionPreparesAgain)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QString update = s("UPDATE VALOR_TESTE SET TEXTO = ? WHERE ID = ?");
    db.write(insertValues, {1, 1, 1, 1.0, 1.0, s("a"), QVariant(), QVariant(), s("S")});
    ASSERT_TRUE(db.reopen());
    EXPECT_EQ(db.write(update, {s("depois"), 1}), 1);
    EXPECT_EQ(db.scalar(s("SELECT TEXTO FROM VALOR_TESTE WHERE ID = ?"), {1}).toString(),
              s("depois"));
}

TEST(DbEngineWrites, StatementsThatReturnRowsOrNameTheirValuesRunThroughQt)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    // The values are still given as a plain list and fill the names in the order they appear: 5
    // goes to :id and the text to :texto.
    EXPECT_EQ(db.write(s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (:id, :texto)"),
                       {5, s("nomeado")}),
              1);
    // The number that write returns for a statement with RETURNING is not checked; the count below
    // just confirms that the row was stored.
    db.write(s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (?, ?) RETURNING ID"),
             {6, s("devolvido")});
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM VALOR_TESTE")).toInt(), 2);
}

namespace {

// Each value with its type's name, so that a row read one way or the other compares whole.
QStringList described(const RowSet &set)
{
    QStringList out{set.columns.join(s(","))};
    for (const QVariantList &row : set.rows)
        for (const QVariant &v : row)
            out << s("%1:%2:%3")
                       .arg(QString::fromLatin1(v.metaType().name()))
                       .arg(v.isNull() ? s("NULL") : v.toString())
                       .arg(v.isNull() ? 1 : 0);
    return out;
}

} // namespace

TEST(DbEngineReads, RowsComeAsTheQtPathReadsThem)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QDate day(2026, 12, 19);
    const QVariantList rows[] = {
        {1, 7, qlonglong(9000000000LL), 1234.5, 2.0004, s("ÇÃO acentuada"), day,
         QDateTime(day, QTime(14, 5, 9, 120)), s("S")},
        {2, 0, 0, 0.0, 0.0, s(""), QVariant(), QVariant(), QString()},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant(),
         QVariant()},
    };
    for (const QVariantList &row : rows)
        db.exec(insertValues, row);
    // The three reads take the table's own columns, then sums and counts that belong to no column,
    // then a single column.
    const QString reads[] = {
        s("SELECT * FROM VALOR_TESTE WHERE ID >= ? ORDER BY ID"),
        s("SELECT ID, SUM(VALOR), MAX(TEXTO), COUNT(*) FROM VALOR_TESTE WHERE ID > ? GROUP BY ID"
          " ORDER BY ID"),
        s("SELECT TEXTO FROM VALOR_TESTE WHERE ID > ?"),
    };
    for (const QString &read : reads) {
        // Starting from 0 takes in all three rows, 2 leaves the last one or two, and 9 matches
        // none, so the column names of an empty result are compared too.
        for (const int from : {0, 2, 9}) {
            QSqlQuery q = db.exec(read, {from});
            const RowSet viaQt = RowSet::fromQuery(q);
            // Twice: the second run is the kept statement's.
            EXPECT_EQ(described(db.rows(read, {from})), described(viaQt)) << read.toStdString();
            EXPECT_EQ(described(db.rows(read, {from})), described(viaQt)) << from;
        }
    }
}

// A kept read shares a text equal to its column's last one: each run still hands back the texts
// the rows hold now, whatever the last run or row read.
TEST(DbEngineReads, TextsRepeatedDownAColumnAndRunAfterRunReadAsStored)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    // The texts of rows 1 to 3, one run of the kept read after another.
    const QList<QVariantList> runs = {
        {s("ab"), s("ab"), s("ab")},
        {s("ab"), s("ac"), s("ab")},
        {s("abc"), s("ab"), s("a")},
        {s("ÇÃO"), s("ÇÃO"), s("ÇÕA")},
        {s(""), QString(), s("ab")},
        {s("12"), 12, s("12")},
        {QString(), s("ab"), s("")},
    };
    const QString read = s("SELECT ID, TEXTO, FLAG FROM VALOR_TESTE ORDER BY ID LIMIT ?");
    // From the first run to the second, row 2 changes from "ab" to "ac": same length, other last
    // letter, so a match on length alone would hand back the old text. The third run gives texts
    // that are beginnings of one another. FLAG holds the same letter throughout, so that column
    // repeats in every row.
    for (qsizetype run = 0; run < runs.size(); ++run) {
        db.exec(s("DELETE FROM VALOR_TESTE"));
        for (int id = 1; id <= 3; ++id)
            db.exec(s("INSERT INTO VALOR_TESTE (ID, TEXTO, FLAG) VALUES (?, ?, 'S')"),
                    {id, runs[run][id - 1]});
        QSqlQuery q = db.exec(read, {10});
        const RowSet viaQt = RowSet::fromQuery(q);
        EXPECT_EQ(described(db.rows(read, {10})), described(viaQt)) << "run " << run;
    }
}

TEST(DbEngineReads, AWriteHandsBackItsRowsAndStoresThem)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    // INTEIRO is qualified with the table's name in the sum because EXCLUDED, the row that was
    // refused, has a column of that name too.
    const QString upsert =
        s("INSERT INTO VALOR_TESTE (ID, INTEIRO, TEXTO) VALUES (?, ?, ?), (?, ?, ?) ON CONFLICT"
          " (ID) DO UPDATE SET INTEIRO = VALOR_TESTE.INTEIRO + EXCLUDED.INTEIRO RETURNING ID,"
          " INTEIRO, TEXTO");
    const QVariantList values{1, 10, s("um"), 2, 20, s("dois")};
    Transaction tx(db);
    // The first call inserts 10 and 20. The second finds both IDs taken and adds the same amounts,
    // giving 10 + 10 = 20 and 20 + 20 = 40, which sum to the 60 expected at the end.
    const RowSet first = db.writeReturning(upsert, values);
    const RowSet second = db.writeReturning(upsert, values);
    tx.commit();
    EXPECT_EQ(first.columns, QStringList({s("ID"), s("INTEIRO"), s("TEXTO")}));
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    // Keyed by ID because SQL doesn't promise the order in which RETURNING hands back its rows.
    QMap<int, int> after;
    for (const QVariantList &row : second.rows)
        after.insert(row[0].toInt(), row[1].toInt());
    EXPECT_EQ(after, (QMap<int, int>{{1, 20}, {2, 40}}));
    EXPECT_EQ(db.scalar(s("SELECT SUM(INTEIRO) FROM VALOR_TESTE")).toInt(), 60);
}

// Row 1 is already there, so the insert with RETURNING breaks the primary key by both routes. The
// messages must agree, and the same text must then work with a free ID and hand back its one row.
TEST(DbEngineReads, AFailureSaysWhatTheQtPathSaysAndTheReadRunsAgain)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    db.exec(insertValues, {1, 1, 1, 1.0, 1.0, s("a"), QVariant(), QVariant(), s("S")});
    const QString insert =
        s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (?, ?) RETURNING ID, TEXTO");
    QString viaEngine;
    QString viaQt;
    try {
        db.writeReturning(insert, {1, s("b")});
    } catch (const DbError &e) {
        viaEngine = e.message();
    }
    try {
        db.exec(insert, {1, s("b")});
    } catch (const DbError &e) {
        viaQt = e.message();
    }
    EXPECT_TRUE(
        viaEngine.startsWith(s("ERRO ao executar comando no banco de dados!\nMsg.Original: ")))
        << viaEngine.toStdString();
    static const QRegularExpression name(QStringLiteral("qpsqlpstmt_[0-9a-f]+"));
    EXPECT_EQ(viaEngine.replace(name, s("?")), viaQt.replace(name, s("?")));
    EXPECT_EQ(db.writeReturning(insert, {2, s("b")}).size(), 1);
    EXPECT_EQ(db.rows(s("SELECT TEXTO FROM VALOR_TESTE WHERE ID = ?"), {2}).value(0, s("TEXTO")),
              s("b"));
}

// A SELECT * kept on the engine names the columns its table has now, after another connection
// changed the table (the engine prepares the statement again on its own).
TEST(DbEngineReads, ARowsColumnsFollowTheirTable)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    if (db.engine() != Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL refuses a prepared statement whose table changed";
    db.exec(insertValues, {1, 7, 8, 1.5, 2.5, s("a"), QVariant(), QVariant(), s("S")});
    const QString all = s("SELECT * FROM VALOR_TESTE WHERE ID = ?");
    // This first read is what leaves a statement behind for the changes below to put out of date.
    const RowSet before = db.rows(all, {1});
    EXPECT_EQ(before.columns.size(), 9);
    EXPECT_EQ(before.value(0, s("TEXTO")), s("a"));
    const auto other = t.openAnother();
    other->exec(s("ALTER TABLE VALOR_TESTE RENAME COLUMN FLAG TO SITUACAO"));
    const RowSet renamed = db.rows(all, {1});
    EXPECT_EQ(renamed.columns.size(), 9);
    // An index of -1 means that no column has that name: the old one must be gone, not merely
    // joined by the new one.
    EXPECT_EQ(renamed.columnIndex(s("FLAG")), -1);
    EXPECT_EQ(renamed.value(0, s("SITUACAO")), s("S"));
    // The rename kept nine columns, but this makes ten, so the number of columns has to be taken
    // anew as well as their names. The checks on TEXTO and SITUACAO show that the older values
    // still sit under the right names.
    other->exec(s("ALTER TABLE VALOR_TESTE ADD COLUMN OBS VARCHAR(10)"));
    other->exec(s("UPDATE VALOR_TESTE SET OBS = ? WHERE ID = ?"), {s("nova"), 1});
    const RowSet after = db.rows(all, {1});
    ASSERT_EQ(after.columns.size(), 10);
    EXPECT_EQ(after.columns.last(), s("OBS"));
    EXPECT_EQ(after.value(0, s("OBS")), s("nova"));
    EXPECT_EQ(after.value(0, s("TEXTO")), s("a"));
    EXPECT_EQ(after.value(0, s("SITUACAO")), s("S"));
}

namespace {

// Each row of a read as Qt's own driver hands it over, value by value.
QStringList readByQt(Database &db, const QString &read, const QVariantList &params)
{
    QSqlQuery q = db.exec(read, params);
    RowSet set;
    for (int i = 0; i < q.record().count(); ++i)
        set.columns << q.record().fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < set.columns.size(); ++i)
            row << q.value(i);
        set.rows << row;
    }
    return described(set);
}

} // namespace

// A kept read hands back each run's own rows: as many as there are now, whatever its last run
// read, with nulls as the driver's null texts and a column's values of whatever type each holds.
TEST(DbEngineReads, EachRunOfAKeptReadHandsBackItsOwnRowsAndTypes)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const bool sqlite = db.engine() == Engine::Sqlite;
    // 300 values with a null at every third place, starting with the first: null, 1, 2, null, 4
    // and so on.
    QVariantList many;
    for (int i = 0; i < 300; ++i)
        many << (i % 3 == 0 ? QVariant() : QVariant(i));
    struct Run {
        QVariantList inteiros; // INTEIRO of rows 1, 2, ...
        bool sqliteOnly;       // other types than the column's, which only SQLite keeps
    };
    // The row counts go 3, 1, 0, 300, 2, then 6, 2 and 3, so a run often has fewer rows than the
    // one before, and leftovers would show. SQLite keeps a type per value, which lets one INTEIRO
    // column hold text, a real, bytes and an integer in the same read.
    const Run runs[] = {
        {{1, QVariant(), 3}, false},
        {{QVariant()}, false},
        {{}, false},
        {many, false},
        {{7, 8}, false},
        {{QVariant(), s("texto"), 2.5, QByteArray("\x01\x02", 2), s(""), 4}, true},
        {{QVariant(), QVariant()}, false},
        {{2.25, 9, s("ÇÃO")}, true},
    };
    // The limit is bound as 1000, above the 300 rows of the longest run, so it cuts nothing off.
    const QString read = s("SELECT ID, INTEIRO, TEXTO FROM VALOR_TESTE ORDER BY ID LIMIT ?");
    for (size_t run = 0; run < std::size(runs); ++run) {
        if (runs[run].sqliteOnly && !sqlite)
            continue;
        db.exec(s("DELETE FROM VALOR_TESTE"));
        Transaction tx(db);
        for (qsizetype id = 1; id <= runs[run].inteiros.size(); ++id)
            db.exec(s("INSERT INTO VALOR_TESTE (ID, INTEIRO, TEXTO) VALUES (?, ?, ?)"),
                    {int(id), runs[run].inteiros[id - 1], id % 2 ? QVariant() : QVariant(s("t"))});
        tx.commit();
        const QStringList expected = readByQt(db, read, {1000});
        EXPECT_EQ(described(db.rows(read, {1000})), expected) << "run " << run;
        // Reads once more, now with a statement that has just run, and checks the values
        // themselves and not their description.
        const RowSet rows = db.rows(read, {1000});
        ASSERT_EQ(rows.size(), runs[run].inteiros.size()) << "run " << run;
        for (const QVariantList &row : rows.rows) {
            const QVariant &texto = row[2];
            // Odd IDs were given no TEXTO. Their null must come back as a null of type QString,
            // and not as a variant without a type, since callers may look at the type or convert
            // it.
            if (row[0].toInt() % 2) {
                EXPECT_TRUE(texto.isNull()) << "run " << run;
                EXPECT_EQ(texto.metaType(), QMetaType::fromType<QString>()) << "run " << run;
                EXPECT_TRUE(texto.toString().isNull()) << "run " << run;
            }
        }
    }
}

// A text that names its values goes through Qt on every run, beside statements kept on the
// engine that run in between.
TEST(DbEngineWrites, ANamedTextGoesThroughQtOnEveryRunBesideKeptOnes)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const QString named = s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (:id, :texto)");
    const QString positional = s("INSERT INTO VALOR_TESTE (ID, TEXTO) VALUES (?, ?)");
    // Odd IDs use the named text and even ones the positional text, six runs each. After the
    // schema change at 7 the named statement runs first, and 8 is the first positional run that
    // has to start over.
    for (int id = 1; id <= 12; ++id) {
        // Halfway, a change of schema drops what the connection keeps.
        if (id == 7)
            db.exec(s("CREATE TABLE OUTRA_TABELA (ID INTEGER NOT NULL PRIMARY KEY)"));
        EXPECT_EQ(db.write(id % 2 ? named : positional, {id, s("texto %1").arg(id)}), 1) << id;
    }
    const RowSet rows = db.rows(s("SELECT ID, TEXTO FROM VALOR_TESTE WHERE ID > ? ORDER BY ID"), {0});
    // Stops here on a wrong count, so the loop doesn't ask for rows that aren't there.
    ASSERT_EQ(rows.size(), 12);
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(rows.value(id - 1, s("TEXTO")).toString(), s("texto %1").arg(id));
}

// A statement keeps the text it was given for the next run, and is given it again only when it
// changes: equal texts from other strings, texts long and short in turn, texts it cannot keep
// (a surrogate, which the engine converts itself), nulls, numbers and a failed run between
// them. Every row stores what Qt's path stores.
TEST(DbEngineWrites, ATextKeptFromTheRunBeforeStoresWhatEachRunGives)
{
    TestDatabase t(s(valuesSchema));
    Database &db = t.db();
    const bool sqlite = db.engine() == Engine::Sqlite;
    const QString longText(40, u'x');
    struct Run {
        QVariant text;
        QVariant flag;
        bool fails; // the run repeats the last row's ID, and the engine refuses it
    };
    // Neighbours in the list matter more than single entries. The second run joins "abc" from two
    // strings, equal text in another buffer; the third differs in its last letter; "ab" follows 40
    // characters and must not keep their tail. Later the number 7 comes right before the text "7".
    QList<Run> runs = {
        {s("abc"), s("S"), false},
        {QString(s("ab")) + s("c"), s("S"), false},
        {s("abd"), s("S"), false},
        {longText, s("N"), false},
        {s("ab"), s("N"), false},
        {QString(40, u'y'), s("N"), false},
        {QString(40, u'y'), s("S"), true},
        {QString(40, u'y'), s("S"), false},
        {QString(), s("S"), false},
        {s("abc"), QString(), false},
        {s(""), s(""), false},
        {s(""), s("S"), false},
        {s("ação"), s("S"), false},
        {s("ação"), s("S"), true},
        {s("ação"), s("S"), false},
        {7, s("S"), false},
        {s("7"), s("S"), false},
        {s("abc"), s("S"), false},
    };
    if (sqlite) {
        const QString surrogate = s("x") + QChar(char16_t(0xD834)) + QChar(char16_t(0xDD1E));
        // Texts longer than the column, which SQLite keeps whole: a long one is let go after
        // each run.
        const QString longer(3000, u'z');
        runs.append({{surrogate, s("S"), false}, {s("abc"), s("S"), false},
                     {surrogate, s("S"), false}, {surrogate, s("S"), false},
                     {longer, s("S"), false}, {longer, s("S"), false},
                     {longer, s("S"), true}, {longer, s("N"), false}, {s("abc"), s("N"), false}});
    }
    const QString insert =
        s("INSERT INTO VALOR_TESTE (ID, TEXTO, FLAG, QTD) VALUES (?, ?, ?, 1.5)");
    int id = 0;
    int n = 0;
    for (const Run &run : runs) {
        ++n;
        // A failing run takes no new ID, so it repeats the last one written. Six runs of two rows
        // come before the first failure, so it tries ID 12 again, and the run after it goes on
        // with 13 and 14. That next run gives the same text, which must be stored whole in spite
        // of the failure.
        if (run.fails) {
            EXPECT_THROW(db.write(insert, {id, run.text, run.flag}), DbError) << "run " << n;
            continue;
        }
        const int viaQt = ++id;
        const int viaWrite = ++id;
        db.exec(insert, {viaQt, run.text, run.flag});
        EXPECT_EQ(db.write(insert, {viaWrite, run.text, run.flag}), 1) << "run " << n;
        EXPECT_EQ(stored(db, viaWrite), stored(db, viaQt)) << "run " << n;
        // The count includes failing runs, but those leave the loop body early, so this number
        // must belong to a run that succeeds. The twelfth does, and the thirteenth then begins
        // with nothing kept.
        if (n == 12)
            db.exec(s("CREATE TABLE OUTRA_TESTE (ID INTEGER)")); // the connection lets go of all
    }
}
