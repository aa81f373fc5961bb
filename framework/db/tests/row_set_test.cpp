/*
 * Compares the bulk ways of reading a query's rows with QSqlQuery::value on the same statement,
 * cell by cell, for type, null and value. Smaller tests first cover column lookup, empty results
 * and queries already partly read. BulkReaders then crosses the readers with three sets of values
 * and two numeric precisions: a set creates and fills its table, Qt's reading is kept as the
 * expected rows, and the reader under test has to match it by position, which is why the compared
 * statements carry an ORDER BY. The rest checks how much freed memory the heap keeps under glibc,
 * and the number conversions against std::from_chars and QVariant.
 */
#include "framework/db/row_set.h"

#include "framework/core/errors.h"
#include "framework/db/copied_rows.h"
#include "framework/db/declared_columns.h"
#include "framework/db/database.h"
#include "framework/db/pg_text_values.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = "CREATE TABLE TITULO_TESTE (COD_EMP INTEGER NOT NULL, TITULO INTEGER"
                           " NOT NULL, CLIENTE VARCHAR(40), PRIMARY KEY (COD_EMP, TITULO))";

// One lookup by row and column in the set that `where` selects, with the text it should give.
struct Leitura {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only what
    // a GoogleTest name may: letters, digits and underscores.
    const char *caso;
    const char *where; // picks the rows the set holds
    const char *coluna;
    // May lie past the last row, which has to read as null and not fail.
    qsizetype linha;
    const char *esperado; // null: reads as null; "!": throws
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Leitura &l, std::ostream *os) { *os << l.caso; }

class RowSetValue : public ::testing::TestWithParam<Leitura> {};

// The condition goes into the SQL as it stands, so it has to be a literal of the tests. Ordering
// by TITULO fixes the row numbers: title 10 is row 0 and title 11 is row 1. COD_EMP only filters
// and is not a column of the set.
RowSet leTitulos(Database &db, const char *where)
{
    QSqlQuery q = db.exec(u"SELECT TITULO, CLIENTE FROM TITULO_TESTE WHERE "_s +
                          QString::fromLatin1(where) + u" ORDER BY TITULO"_s);
    return RowSet::fromQuery(q);
}

} // namespace

TEST_P(RowSetValue, ReadsKnownColumnsAndRefusesAnUnknownOne)
{
    const Leitura &l = GetParam();
    TestDatabase t{QString::fromUtf8(schema)};
    t.db().exec(u"INSERT INTO TITULO_TESTE (COD_EMP, TITULO, CLIENTE) VALUES (1, 10, 'ANA'),"
                " (1, 11, NULL)"_s);
    const RowSet rows = leTitulos(t.db(), l.where);
    const QString coluna = QString::fromLatin1(l.coluna);
    // Wrapped in a QByteArray so that the characters are compared; two const char pointers would
    // be compared as pointers.
    if (l.esperado && QByteArray(l.esperado) == "!") {
        try {
            // The column is judged whatever the row: on an empty set row 0 is missing too, yet an
            // unknown name must throw and not read as null.
            rows.value(l.linha, coluna);
            FAIL() << "no error for " << l.coluna;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Campo '%1' não encontrado."_s.arg(coluna));
        }
        // The same refusal has to come when only the column is asked about, with no row read.
        EXPECT_THROW(rows.requireColumn(coluna), Error);
        return;
    }
    const QVariant v = rows.value(l.linha, coluna);
    // Two situations end here: a stored NULL, and a row the set does not have.
    if (!l.esperado)
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    else
        EXPECT_EQ(v.toString(), QString::fromLatin1(l.esperado));
}

// COD_EMP = 1 gives rows 0 and 1, so row 2 is the first past the end; COD_EMP = 2 gives none. The
// lower-case name must find the upper-case column, while an empty name is as unknown as a wrong
// one.
INSTANTIATE_TEST_SUITE_P(
    Casos, RowSetValue,
    ::testing::Values(
        Leitura{"ColunaDeUmaLinha", "COD_EMP = 1", "CLIENTE", 0, "ANA"},
        Leitura{"ColunaEmMinusculas", "COD_EMP = 1", "cliente", 0, "ANA"},
        Leitura{"ValorNuloDaLinha", "COD_EMP = 1", "CLIENTE", 1, nullptr},
        Leitura{"LinhaAlemDoFim", "COD_EMP = 1", "TITULO", 2, nullptr},
        Leitura{"ConjuntoVazioLeNulo", "COD_EMP = 2", "CLIENTE", 0, nullptr},
        Leitura{"ColunaDesconhecida", "COD_EMP = 1", "DESC_COD_PAGTO", 0, "!"},
        Leitura{"ColunaDesconhecidaDeConjuntoVazio", "COD_EMP = 2", "DESC_COD_PAGTO", 0, "!"},
        Leitura{"ColunaSemNome", "COD_EMP = 1", "", 0, "!"}),
    [](const ::testing::TestParamInfo<Leitura> &info) { return std::string(info.param.caso); });

// The names must come from the statement and not from a first row, or an empty result could not
// tell a known column from an unknown one.
TEST(RowSetFromQuery, KeepsTheStatementsColumnsWhenNoRowComesBack)
{
    TestDatabase t{QString::fromUtf8(schema)};
    const RowSet rows = leTitulos(t.db(), "COD_EMP = 2");
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.columns, (QStringList{u"TITULO"_s, u"CLIENTE"_s}));
}

namespace {

// Every column but the key may be null, so a row inserted with its ID alone gives a null of each
// of the other types.
const char *const tiposSchema =
    "CREATE TABLE TIPOS_TESTE (ID INTEGER NOT NULL PRIMARY KEY, QTD INTEGER, VALOR NUMERIC(15,2),"
    " NOME VARCHAR(40), DATA DATE, ARQUIVO BLOB)";

// Every cell as Qt's own reading of the query gives it.
QList<QVariantList> lidasPeloQt(Database &db, const QString &sql)
{
    // Runs the statement anew, so the reference never shares a cursor with the reader it is
    // compared to.
    QSqlQuery q = db.exec(sql);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// An ASSERT here leaves this helper only, and the calling test goes on. The sizes are asserted
// before the cells are indexed, so a short result is reported and not read past its end.
void esperaIguais(const QList<QVariantList> &lidas, const QList<QVariantList> &esperadas)
{
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (qsizetype r = 0; r < lidas.size(); ++r) {
        ASSERT_EQ(lidas[r].size(), esperadas[r].size()) << "row " << r;
        for (qsizetype c = 0; c < lidas[r].size(); ++c) {
            const QVariant &v = lidas[r][c];
            const QVariant &e = esperadas[r][c];
            // QVariant's equality compares numbers across types, so an int 7 equals a qlonglong 7;
            // the type needs its own check.
            EXPECT_EQ(v.typeId(), e.typeId()) << "row " << r << ", column " << c;
            // A typed null holds a default value, so a null int could pass for 0 if values alone
            // were compared.
            EXPECT_EQ(v.isNull(), e.isNull()) << "row " << r << ", column " << c;
            EXPECT_EQ(v, e) << "row " << r << ", column " << c << ": "
                            << v.toString().toStdString();
            // A null QString and an empty one compare equal, so the difference between NULL and ''
            // is looked at in the string itself.
            if (v.typeId() == QMetaType::QString) {
                EXPECT_EQ(v.toString().isNull(), e.toString().isNull()) << "row " << r;
            }
        }
    }
}

} // namespace

// Whole, fractional and null numbers, accented, empty and null texts, dates and bytes: the set
// holds each value with the type and value Qt's own reading gives, whichever road filled it.
TEST(RowSetFromQuery, HoldsEveryValueAsTheQueryReadsIt)
{
    TestDatabase t{QString::fromUtf8(tiposSchema)};
    // The three bytes have a zero in the middle: code that took them for a C string would keep
    // only the first.
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME, DATA, ARQUIVO) VALUES"
                " (?, ?, ?, ?, ?, ?)"_s,
                {1, 7, 12.5, u"João da Conceição"_s, QDate(2026, 12, 1), QByteArray("a\0b", 3)});
    // The empty name here and the null one in the next row must stay apart.
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME) VALUES (?, ?, ?, ?)"_s,
                {2, -3, 100, u""_s});
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID) VALUES (3)"_s);
    const QString sql = u"SELECT ID, QTD, VALOR, NOME, DATA, ARQUIVO FROM TIPOS_TESTE ORDER BY ID"_s;
    QSqlQuery q = t.db().exec(sql);
    const RowSet rows = RowSet::fromQuery(q, 2);
    EXPECT_EQ(rows.columns,
              (QStringList{u"ID"_s, u"QTD"_s, u"VALOR"_s, u"NOME"_s, u"DATA"_s, u"ARQUIVO"_s}));
    esperaIguais(rows.rows, lidasPeloQt(t.db(), sql));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"NOME"_s).toString(), u"João da Conceição"_s);
    EXPECT_EQ(rows.value(0, u"ARQUIVO"_s).toByteArray(), QByteArray("a\0b", 3));
    // Six columns and the two extra asked of fromQuery above: each row has room for 8 values, so a
    // caller can append two without a new allocation, while its size stays 6.
    EXPECT_GE(rows.rows[0].capacity(), 8);
    // The same statement runs again with its rows read afresh.
    QSqlQuery outra = t.db().exec(sql);
    EXPECT_EQ(RowSet::fromQuery(outra).size(), 3);
}

// A query whose first row the caller read already: the set holds the rows after it.
TEST(RowSetFromQuery, TakesTheRowsAfterOnesAlreadyRead)
{
    TestDatabase t{QString::fromUtf8(schema)};
    t.db().exec(u"INSERT INTO TITULO_TESTE (COD_EMP, TITULO, CLIENTE) VALUES (1, 10, 'ANA'),"
                " (1, 11, 'BIA'), (1, 12, 'CAIO')"_s);
    QSqlQuery q = t.db().exec(u"SELECT TITULO, CLIENTE FROM TITULO_TESTE ORDER BY TITULO"_s);
    ASSERT_TRUE(q.next());
    const RowSet rows = RowSet::fromQuery(q);
    // Three titles less the one already read leaves 11 and 12; the reader goes on from the query's
    // position and does not rewind.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"CLIENTE"_s).toString(), u"BIA"_s);
    EXPECT_EQ(rows.value(1, u"TITULO"_s).toInt(), 12);
}

namespace {

const char *const valoresSchema =
    "CREATE TABLE VALORES_TESTE (ID INTEGER NOT NULL PRIMARY KEY, GRANDE BIGINT,"
    " VALOR NUMERIC(15,3), NOME VARCHAR(40), DIA DATE, MOMENTO TIMESTAMP)";

} // namespace

// The values a report's row reader meets: nulls of every type (typed, and untyped in the
// select), whole numbers large and negative, numbers worked out in the statement, texts made
// there, and texts, dates and times repeated down the column or changing from row to row (a
// text to one of its own length among them): each read as Qt's own reading gives it, on
// either engine.
TEST(RowSetFromQuery, ReadsExpressionsNullsAndRepeatedTimesAsTheQueryDoes)
{
    TestDatabase t{QString::fromUtf8(valoresSchema)};
    const QDateTime manha(QDate(2030, 1, 2), QTime(8, 30, 15));
    const QDateTime tarde(QDate(2030, 1, 2), QTime(17, 0));
    // The order of the rows matters. A reader that reuses a column's last value has to notice that
    // the morning comes back in row 5 after another time and a null, and that FIX differs from the
    // FIM before it though both have three letters.
    const QList<QVariantList> linhas{
        {1, Q_INT64_C(9000000000), 1234.5, u"Ação"_s, QDate(2030, 1, 2), manha},
        {2, Q_INT64_C(-9000000001), -0.125, u""_s, QDate(2030, 1, 2), manha},
        {3, 0, 0, u"Zé"_s, QDate(1999, 12, 31), tarde},
        {4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {5, 7, 3, u"FIM"_s, QDate(2030, 1, 2), manha},
        {6, 7, 3, u"FIM"_s, QDate(2030, 1, 2), manha},
        {7, 7, 3, u"FIX"_s, QDate(2030, 1, 2), manha},
    };
    for (const QVariantList &l : linhas)
        t.db().exec(u"INSERT INTO VALORES_TESTE (ID, GRANDE, VALOR, NOME, DIA, MOMENTO) VALUES"
                    " (?, ?, ?, ?, ?, ?)"_s,
                    l);
    // The expressions have no table column behind them to give their type. CONTA is 2468 for
    // 1234.5 and -1 for the null VALOR. QUARTO is 0.25 for ID 1, the factor 1.0 keeping the
    // division from being one of integers. In row 4 GRANDE is null, so MAIOR is null while SINAL
    // falls to 'OUTRO'.
    const QString sql =
        u"SELECT ID, GRANDE, VALOR, NOME, DIA, MOMENTO, NULL AS NADA,"
        " CAST(NULL AS INTEGER) AS INTEIRO_NULO, CAST(NULL AS NUMERIC) AS NUMERO_NULO,"
        " COALESCE(VALOR, 0) * 2 - 1 AS CONTA, ID * 1.0 / 4 AS QUARTO, ID + 1 AS SEGUINTE,"
        " CAST(ID AS VARCHAR(10)) || '-' AS CODIGO,"
        " CASE WHEN GRANDE > 0 THEN 'POSITIVO' ELSE 'OUTRO' END AS SINAL,"
        " GRANDE > 0 AS MAIOR FROM VALORES_TESTE ORDER BY ID"_s;
    QSqlQuery q = t.db().exec(sql);
    QList<QVariantList> lidas;
    forEachRow(q, [&](QVariantList &&row) { lidas << std::move(row); });
    esperaIguais(lidas, lidasPeloQt(t.db(), sql));
    ASSERT_EQ(lidas.size(), 7);
    // These are checked against the values the test inserted, since the comparison above would
    // also pass if both readings were wrong in the same way.
    EXPECT_EQ(lidas[0][5].toDateTime(), manha);
    EXPECT_EQ(lidas[2][5].toDateTime(), tarde);
    EXPECT_EQ(lidas[4][5].toDateTime(), manha);
    EXPECT_EQ(lidas[0][3].toString(), u"Ação"_s);
    EXPECT_EQ(lidas[5][3].toString(), u"FIM"_s);
    EXPECT_EQ(lidas[6][3].toString(), u"FIX"_s);
    // Reading to the end leaves the query finished, so the caller has no open result to close.
    EXPECT_FALSE(q.isActive());
}

// The same values through a row view, each column read as a value, a number and a whole
// number, whichever road the rows come by.
TEST(RowSetForEachRowView, ReadsEveryValueAsTheQueryReadsIt)
{
    TestDatabase t{QString::fromUtf8(tiposSchema)};
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME, DATA, ARQUIVO) VALUES"
                " (?, ?, ?, ?, ?, ?)"_s,
                {1, 7, 12.5, u"João da Conceição"_s, QDate(2026, 12, 1), QByteArray("a\0b", 3)});
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME) VALUES (?, ?, ?, ?)"_s,
                {2, -3, 100, u"42"_s});
    t.db().exec(u"INSERT INTO TIPOS_TESTE (ID) VALUES (3)"_s);
    const QString sql = u"SELECT ID, QTD, VALOR, NOME, DATA, ARQUIVO FROM TIPOS_TESTE ORDER BY ID"_s;
    const QList<QVariantList> esperadas = lidasPeloQt(t.db(), sql);
    QList<QVariantList> lidas;
    QSqlQuery q = t.db().exec(sql);
    db::forEachRowView(q, [&](const db::RowView &r) {
        QVariantList row;
        for (int c = 0; c < 6; ++c) {
            // The row is appended at the end of the callback, so until then lidas.size() is the
            // index of the current one. value() gives an empty default past the end, so a surplus
            // row shows up as a mismatch and not as a bad index.
            const QVariant e = esperadas.value(lidas.size()).value(c);
            EXPECT_EQ(r.toDouble(c), e.toDouble()) << "row " << lidas.size() << ", column " << c;
            EXPECT_EQ(r.toInt(c), e.toInt()) << "row " << lidas.size() << ", column " << c;
            EXPECT_EQ(r.isNull(c), e.isNull()) << "row " << lidas.size() << ", column " << c;
            EXPECT_EQ(QString::fromUtf8(r.utf8(c)), e.toString())
                << "row " << lidas.size() << ", column " << c;
            row << r.value(c);
        }
        lidas << row;
    });
    esperaIguais(lidas, esperadas);
    // The statement runs again with its rows read afresh.
    QSqlQuery outra = t.db().exec(sql);
    int vistas = 0;
    db::forEachRowView(outra, [&](const db::RowView &) { ++vistas; });
    EXPECT_EQ(vistas, 3);
}

// Every bulk reader against Qt's own reading of the same statement, for each set of values and
// numeric precision, on either engine: same values, same types, whichever road the rows take.
namespace {

// A reader under test, run in one of three ways: `roda` when it is set, else `le` on a query
// already run, else, with both null, a declared reader picked by its name in lidasDeclaradas.
struct Leitor {
    const char *nome;
    // The expected rows are passed in so that a reader working on views can check each row inside
    // the callback.
    QList<QVariantList> (*le)(QSqlQuery &q, const QList<QVariantList> &esperadas);
    // A reader that runs the statement itself.
    QList<QVariantList> (*roda)(Database &db, const QString &sql,
                                QSql::NumericalPrecisionPolicy politica,
                                const QList<QVariantList> &esperadas) = nullptr;
};

// A set of values: the table, the function that fills it, the statement that reads it and the
// columns declared for that statement. The four belong together, and a column added to the select
// needs its declaration as well.
struct Valores {
    const char *nome;
    const char *schema;
    void (*grava)(Database &db);
    const char *sql;
    // Reads through the declared readers: with a sink, forEachDeclaredRow, else fromQuery.
    DeclaredRowSet (*declarado)(QSqlQuery &q, const DeclaredRowSink *cada);
};

void PrintTo(const Leitor &l, std::ostream *os) { *os << l.nome; }
void PrintTo(const Valores &v, std::ostream *os) { *os << v.nome; }

using Caso = std::tuple<Leitor, Valores, QSql::NumericalPrecisionPolicy>;

class BulkReaders : public ::testing::TestWithParam<Caso> {};

// One row of a view against the expected row, each column read as a number, a whole number, a
// null, a text and a value; the values read.
QVariantList confereView(const RowView &r, const QVariantList &e, int colunas, qsizetype linha)
{
    // Read last column first, and each twice, as a reader picking columns may.
    QVariantList row(colunas);
    // Going backwards shows that a column can be read without the ones before it having been read;
    // the row is sized beforehand because it is filled by index.
    for (int c = colunas - 1; c >= 0; --c) {
        const std::string onde = "row " + std::to_string(linha) + ", column " + std::to_string(c);
        EXPECT_EQ(r.toDouble(c), e.value(c).toDouble()) << onde;
        EXPECT_EQ(r.toInt(c), e.value(c).toInt()) << onde;
        EXPECT_EQ(r.isNull(c), e.value(c).isNull()) << onde;
        EXPECT_EQ(QString::fromUtf8(r.utf8(c)), e.value(c).toString()) << onde;
        row[c] = r.value(c);
        // A second read must give the same value, so reading a cell must not use it up.
        EXPECT_EQ(r.value(c), row[c]) << onde;
    }
    return row;
}

QList<QVariantList> lidasPorView(QSqlQuery &q, const QList<QVariantList> &esperadas)
{
    QList<QVariantList> lidas;
    // The count is taken before the rows are read, as the reader leaves the query finished.
    const int colunas = q.record().count();
    forEachRowView(q, [&](const RowView &r) {
        lidas << confereView(r, esperadas.value(lidas.size()), colunas, lidas.size());
    });
    return lidas;
}

// The statement streamed (copied_rows.h) at the connection's precision.
QList<QVariantList> lidasCopiadas(Database &db, const QString &sql,
                                  QSql::NumericalPrecisionPolicy politica,
                                  const QList<QVariantList> &esperadas)
{
    // Copies of a QSqlDatabase share one connection, so the precision set through this one holds
    // for the statement that db runs below.
    QSqlDatabase qt = db.qt();
    const QSql::NumericalPrecisionPolicy antes = qt.numericalPrecisionPolicy();
    qt.setNumericalPrecisionPolicy(politica);
    QList<QVariantList> lidas;
    // There is no query here to ask for its record, so the width comes from the first expected
    // row; the test makes sure beforehand that there is one.
    const int colunas = int(esperadas.value(0).size());
    forEachCopiedRow(db, sql, {}, [&](const RowView &r) {
        lidas << confereView(r, esperadas.value(lidas.size()), colunas, lidas.size());
    });
    // Put back so that later statements on this connection run at the precision they had before.
    qt.setNumericalPrecisionPolicy(antes);
    return lidas;
}

// Takes whole rows instead of views, so nothing is checked on the way and esperaIguais does all
// the comparing. The unnamed parameter only fits the signature of Leitor::roda.
QList<QVariantList> valoresCopiados(Database &db, const QString &sql,
                                    QSql::NumericalPrecisionPolicy politica,
                                    const QList<QVariantList> &)
{
    QSqlDatabase qt = db.qt();
    const QSql::NumericalPrecisionPolicy antes = qt.numericalPrecisionPolicy();
    qt.setNumericalPrecisionPolicy(politica);
    QList<QVariantList> lidas;
    forEachCopiedRowValues(db, sql, {}, [&](QVariantList &&row) { lidas << std::move(row); });
    qt.setNumericalPrecisionPolicy(antes);
    return lidas;
}

// The first three read a query they are given; the last two leave `le` null and run the statement
// themselves. The 2 given to fromQuery must add room and not cells, since row sizes are compared
// too.
const Leitor leitores[] = {
    {"FromQuery",
     [](QSqlQuery &q, const QList<QVariantList> &) { return RowSet::fromQuery(q, 2).rows; }},
    {"ForEachRow",
     [](QSqlQuery &q, const QList<QVariantList> &) {
         QList<QVariantList> lidas;
         forEachRow(q, [&](QVariantList &&row) { lidas << std::move(row); });
         return lidas;
     }},
    {"ForEachRowView", lidasPorView},
    {"ForEachCopiedRow", nullptr, lidasCopiadas},
    {"ForEachCopiedRowValues", nullptr, valoresCopiados},
};

// Row 4 adds what the others lack: a quantity of 0 that must not read as null, a negative amount
// smaller than one, a text that reads as a number, and the date of row 1 coming back after two
// nulls.
void gravaTipos(Database &db)
{
    db.exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME, DATA, ARQUIVO) VALUES"
            " (?, ?, ?, ?, ?, ?)"_s,
            {1, 7, 12.5, u"João da Conceição"_s, QDate(2026, 12, 1), QByteArray("a\0b", 3)});
    db.exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME) VALUES (?, ?, ?, ?)"_s,
            {2, -3, 100, u""_s});
    db.exec(u"INSERT INTO TIPOS_TESTE (ID) VALUES (3)"_s);
    db.exec(u"INSERT INTO TIPOS_TESTE (ID, QTD, VALOR, NOME, DATA) VALUES (?, ?, ?, ?, ?)"_s,
            {4, 0, -0.75, u"42"_s, QDate(2026, 12, 1)});
}

// GRANDE goes past 32 bits on both sides of zero, and -0.125 needs all three decimals of its
// column.
void gravaValores(Database &db)
{
    const QDateTime manha(QDate(2030, 1, 2), QTime(8, 30, 15));
    const QDateTime tarde(QDate(2030, 1, 2), QTime(17, 0));
    const QList<QVariantList> linhas{
        {1, Q_INT64_C(9000000000), 1234.5, u"Ação"_s, QDate(2030, 1, 2), manha},
        {2, Q_INT64_C(-9000000001), -0.125, u""_s, QDate(2030, 1, 2), manha},
        {3, 0, 0, u"Zé"_s, QDate(1999, 12, 31), tarde},
        {4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {5, 7, 3, u"FIM"_s, QDate(2030, 1, 2), manha},
        {6, 7, 3, u"FIM"_s, QDate(2030, 1, 2), manha},
        {7, 7, 3, u"FIX"_s, QDate(2030, 1, 2), manha},
    };
    for (const QVariantList &l : linhas)
        db.exec(u"INSERT INTO VALORES_TESTE (ID, GRANDE, VALOR, NOME, DIA, MOMENTO) VALUES"
                " (?, ?, ?, ?, ?, ?)"_s,
                l);
}

// DATA and ARQUIVO are declared as texts, yet the rows are still compared with Qt's date and
// bytes: a declaration describes a column and must not convert its cells. The named list keeps its
// elements alive until the function returns, which covers the whole read.
DeclaredRowSet declaraTipos(QSqlQuery &q, const DeclaredRowSink *cada)
{
    const std::initializer_list<DeclaredColumn> colunas{
        integerColumn("ID"), integerColumn("QTD"), decimalColumn("VALOR", 15, 2),
        varText("NOME", 40), varText("DATA", 10), varText("ARQUIVO", 10)};
    return cada ? forEachDeclaredRow(q, colunas, *cada) : DeclaredRowSet::fromQuery(q, colunas);
}

// Declares the statement's 15 columns in the order of its select. The widths follow the
// expressions: CODIGO is a cast of at most 10 characters plus a dash, so 11, and SINAL is as long
// as 'POSITIVO', 8.
DeclaredRowSet declaraValores(QSqlQuery &q, const DeclaredRowSink *cada)
{
    const std::initializer_list<DeclaredColumn> colunas{
        integerColumn("ID"),           integerColumn("GRANDE"),
        decimalColumn("VALOR", 15, 3), varText("NOME", 40),
        varText("DIA", 10),            varText("MOMENTO", 20),
        varText("NADA", 1),            integerColumn("INTEIRO_NULO"),
        decimalColumn("NUMERO_NULO", 15, 2), decimalColumn("CONTA", 15, 3),
        decimalColumn("QUARTO", 15, 3), integerColumn("SEGUINTE"),
        varText("CODIGO", 11),         varText("SINAL", 8),
        varText("MAIOR", 1)};
    return cada ? forEachDeclaredRow(q, colunas, *cada) : DeclaredRowSet::fromQuery(q, colunas);
}

const char *const textosSchema =
    "CREATE TABLE TEXTOS_TESTE (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(60),"
    " MOMENTO TIMESTAMP, VALOR NUMERIC(15,4))";

// Texts holding what a stream of text lines escapes (tabs, line ends, backslashes, the null's
// own mark), accents, spaces and control characters, beside times with milliseconds.
void gravaTextos(Database &db)
{
    // The fifth text is a backslash and an N, which PostgreSQL's COPY text format writes for a
    // null; it has to come back as those two characters. Likewise the empty text must stay empty,
    // while the row with ID 100, added last, is really null.
    const QStringList textos{
        u"tab\there"_s,   u"linha\nnova"_s, u"volta\r\n"_s,       u"barra \\ final\\"_s,
        u"\\N"_s,         u"\\"_s,          u"ação ÇÃO ñ € 中"_s, u""_s,
        u"  espaços  "_s, u"\b\f\v"_s,      u"aspas ' e \""_s,    u"x\x01y"_s};
    const QDateTime momento(QDate(2031, 7, 8), QTime(23, 59, 58, 125));
    // Each row moves the time on by an hour, so the second already falls on the next day, with the
    // 125 milliseconds kept. The amounts are multiples of 1.0625, such as -2.125 in the third row:
    // they fit four decimals and are exact as doubles.
    for (qsizetype i = 0; i < textos.size(); ++i)
        db.exec(u"INSERT INTO TEXTOS_TESTE (ID, TEXTO, MOMENTO, VALOR) VALUES (?, ?, ?, ?)"_s,
                {int(i + 1), textos[i], momento.addSecs(i * 3600), -1.0625 * double(i)});
    db.exec(u"INSERT INTO TEXTOS_TESTE (ID) VALUES (100)"_s);
}

DeclaredRowSet declaraTextos(QSqlQuery &q, const DeclaredRowSink *cada)
{
    const std::initializer_list<DeclaredColumn> colunas{integerColumn("ID"), varText("TEXTO", 60),
                                                        varText("MOMENTO", 30),
                                                        decimalColumn("VALOR", 15, 4)};
    return cada ? forEachDeclaredRow(q, colunas, *cada) : DeclaredRowSet::fromQuery(q, colunas);
}

const Valores valores[] = {
    {"Tipos", tiposSchema, gravaTipos,
     "SELECT ID, QTD, VALOR, NOME, DATA, ARQUIVO FROM TIPOS_TESTE ORDER BY ID", declaraTipos},
    {"Expressoes", valoresSchema, gravaValores,
     "SELECT ID, GRANDE, VALOR, NOME, DIA, MOMENTO, NULL AS NADA,"
     " CAST(NULL AS INTEGER) AS INTEIRO_NULO, CAST(NULL AS NUMERIC) AS NUMERO_NULO,"
     " COALESCE(VALOR, 0) * 2 - 1 AS CONTA, ID * 1.0 / 4 AS QUARTO, ID + 1 AS SEGUINTE,"
     " CAST(ID AS VARCHAR(10)) || '-' AS CODIGO,"
     " CASE WHEN GRANDE > 0 THEN 'POSITIVO' ELSE 'OUTRO' END AS SINAL,"
     " GRANDE > 0 AS MAIOR FROM VALORES_TESTE ORDER BY ID",
     declaraValores},
    {"Textos", textosSchema, gravaTextos,
     "SELECT ID, TEXTO, MOMENTO, VALOR FROM TEXTOS_TESTE ORDER BY ID", declaraTextos},
};

// Both function pointers are null, which sends these to lidasDeclaradas. That function compares
// the first name, so a new name has to be changed there too, or the entry would run as the other
// reader.
const Leitor leitoresDeclarados[] = {
    {"DeclaredFromQuery", nullptr},
    {"ForEachDeclaredRow", nullptr},
};

QList<QVariantList> lidasDeclaradas(const char *leitor, const Valores &v, QSqlQuery &q)
{
    QList<QVariantList> lidas;
    DeclaredRowSet set;
    if (std::strcmp(leitor, "DeclaredFromQuery") == 0) {
        set = v.declarado(q, nullptr);
        lidas = set.rows;
    } else {
        // While rows are streamed the set carries the columns alone; each row goes to the sink and
        // is not kept a second time, which is checked here and again after the last one.
        const DeclaredRowSink cada = [&](const DeclaredRowSet &colunas, QVariantList &&row) {
            EXPECT_TRUE(colunas.rows.isEmpty());
            lidas << std::move(row);
        };
        set = v.declarado(q, &cada);
        EXPECT_TRUE(set.rows.isEmpty());
    }
    // Holds for both readers: one declaration for each column of the result.
    EXPECT_EQ(set.columns.size(), set.declared.size());
    return lidas;
}

// The statement run with the connection's precision set to `politica` (set on a query already
// run, it goes unread on SQLite).
QSqlQuery executa(Database &db, const QString &sql, QSql::NumericalPrecisionPolicy politica)
{
    // The query takes its precision from the connection when it is made, so the order is set, run,
    // restore. The check at the end shows that the query keeps its own precision after the
    // connection's has gone back.
    QSqlDatabase qt = db.qt();
    const QSql::NumericalPrecisionPolicy antes = qt.numericalPrecisionPolicy();
    qt.setNumericalPrecisionPolicy(politica);
    QSqlQuery q = db.exec(sql);
    qt.setNumericalPrecisionPolicy(antes);
    EXPECT_EQ(q.numericalPrecisionPolicy(), politica);
    return q;
}

} // namespace

TEST_P(BulkReaders, ReadEveryValueAsTheQueryReadsIt)
{
    const auto &[leitor, v, politica] = GetParam();
    TestDatabase t{QString::fromUtf8(v.schema)};
    v.grava(t.db());
    const QString sql = QString::fromUtf8(v.sql);
    // Read at the same precision as the reader under test, because that setting can change the
    // type a decimal comes back with.
    QList<QVariantList> esperadas;
    {
        // The inner scope destroys this query before any reader runs on the same connection.
        QSqlQuery q = executa(t.db(), sql, politica);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            esperadas << row;
        }
    }
    // With no expected rows the comparison would prove nothing, and the copied readers would have
    // no row to take their width from.
    ASSERT_FALSE(esperadas.isEmpty());
    for (int vez = 0; vez < 2; ++vez) { // the statement read again, afresh
        if (leitor.roda) {
            esperaIguais(leitor.roda(t.db(), sql, politica, esperadas), esperadas);
            // These readers run the statement themselves, so there is no query here to be checked
            // as finished.
            continue;
        }
        QSqlQuery q = executa(t.db(), sql, politica);
        const QList<QVariantList> lidas =
            leitor.le ? leitor.le(q, esperadas) : lidasDeclaradas(leitor.nome, v, q);
        esperaIguais(lidas, esperadas);
        EXPECT_FALSE(q.isActive());
    }
}

// Seven readers, three sets and two precisions make 42 tests. A set added to `valores` is picked
// up by itself, but a reader has to be listed here by its index.
INSTANTIATE_TEST_SUITE_P(
    Leitores, BulkReaders,
    ::testing::Combine(::testing::Values(leitores[0], leitores[1], leitores[2], leitores[3],
                                         leitores[4], leitoresDeclarados[0], leitoresDeclarados[1]),
                       ::testing::ValuesIn(valores),
                       ::testing::Values(QSql::LowPrecisionDouble, QSql::HighPrecision)),
    [](const ::testing::TestParamInfo<Caso> &info) {
        // Gives names such as FromQuery_Tipos_Alta, the ending telling high precision from
        // doubles.
        return std::string(std::get<0>(info.param).nome) + "_" + std::get<1>(info.param).nome +
               (std::get<2>(info.param) == QSql::HighPrecision ? "_Alta" : "_Dupla");
    });

#if defined(__GLIBC__)
namespace {

// Bytes the heap holds free once `mb` MB of small blocks (below glibc's mmap ceiling, as rows'
// values are) were taken and given back in the order they were taken.
size_t libertadosGuardados(int mb)
{
    // 96 MB is 24576 such blocks, and 320 MB is 81920.
    constexpr size_t bloco = 4096;
    std::vector<std::unique_ptr<char[]>> blocos(size_t(mb) * 1024 * 1024 / bloco);
    for (auto &b : blocos)
        b = std::make_unique_for_overwrite<char[]>(bloco);
    // Only the small blocks are freed here; the vector keeps its own array until the function
    // returns.
    blocos.clear();
    // fordblks counts the free bytes the allocator still holds, so memory already returned to the
    // system is not in it.
    return mallinfo2().fordblks;
}

struct Guarda {
    const char *caso;
    int liberadosMb;
    bool guardados; // all of them kept in the heap, or the heap brought back under its mark
};

class FreedRowMemory : public ::testing::TestWithParam<Guarda> {};

void PrintTo(const Guarda &g, std::ostream *os) { *os << g.caso; }

// One case on each side of the 256 MB mark. The texts have spaces and cannot be test names, so
// they show up only through PrintTo.
const Guarda guardas[] = {
    {"a run over the catalogue frees about 100 MB: kept for the next", 96, true},
    {"more than the mark goes back to the system", 320, false},
};

} // namespace

// After the first read of rows, memory freed by a big read stays in the heap up to 256 MB, so
// that the next read does not fault its pages in again; past that the heap gives it back.
TEST_P(FreedRowMemory, StaysInTheHeapUpToItsMark)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // With that allocator in place, mallinfo2 would not describe the memory the blocks came from.
    GTEST_SKIP() << "the sanitizer's allocator keeps its own memory";
#endif
#endif
    const Guarda &g = GetParam();
    TestDatabase t{QString::fromUtf8(schema)};
    t.db().exec(u"INSERT INTO TITULO_TESTE (COD_EMP, TITULO, CLIENTE) VALUES (1, 10, 'ANA')"_s);
    // One row is enough, but the read has to come before the blocks are taken and freed, because
    // the mark holds only from the first read on.
    ASSERT_EQ(leTitulos(t.db(), "COD_EMP = 1").size(), 1);
    const size_t guardados = libertadosGuardados(g.liberadosMb);
    constexpr size_t mb = 1024 * 1024;
    // The heap may hold other free memory as well, so the kept case is a lower bound, 96 MB or
    // more, and the other an upper one, no more than 256 MB out of the 320 freed.
    if (g.guardados)
        EXPECT_GE(guardados, size_t(g.liberadosMb) * mb);
    else
        EXPECT_LE(guardados, 256 * mb);
}

INSTANTIATE_TEST_SUITE_P(Casos, FreedRowMemory, ::testing::ValuesIn(guardas));
#endif

// A numeric's text read as a double is the double nearest its decimal, the one from_chars
// gives, on the short road of an amount's few digits and on the long one alike: every cent of
// a range on both sides of zero, other scales, and the texts the short road leaves to the long.
TEST(PostgresNumberText, ReadsEachDecimalAsItsNearestDouble)
{
    QList<QByteArray> textos;
    // 600001 texts from -3000.00 to 3000.00. The remainder is padded to two digits, as 1205 would
    // otherwise become 12.5 and not 12.05; its sign is dropped because the whole part carries it,
    // -1234 giving -12.34.
    for (int centavos = -300000; centavos <= 300000; ++centavos)
        textos << QByteArray::number(centavos / 100) + '.' +
                      QByteArray::number(std::abs(centavos % 100)).rightJustified(2, '0');
    // Among them are 9007199254740993, one more than 2^53 and so between two doubles, and texts
    // that are not plain decimals, most of which must be refused.
    textos << "-0.00" << "0" << "18" << "-1.0625" << "0.1" << "0.3" << "1.005" << "2.675"
           << "123456789.012345" << "999999999999.999" << "9007199254740993"
           << "1234567890123456.7" << "0.0000000000000001" << "5." << ".5" << "-" << "1e5"
           << "NaN" << "12,50" << "1.2.3" << "--1" << "";
    for (const QByteArray &t : textos) {
        double esperado = 0;
        // from_chars also accepts NaN and .5, so a text counts as a decimal only if it starts with
        // a digit, or with a minus and then a digit.
        const bool decimal = !t.isEmpty() && (std::isdigit(uchar(t[0])) ||
                                              (t[0] == '-' && t.size() > 1 &&
                                               std::isdigit(uchar(t[1]))));
        const auto [fim, erro] = std::from_chars(t.constData(), t.constData() + t.size(), esperado);
        // The whole text must be used up: in "12,50" from_chars stops at the comma, so it is
        // expected to be refused. "5." and "1e5" are read to their end and expected to be
        // accepted.
        const bool lido = decimal && erro == std::errc() && fim == t.constData() + t.size();
        double v = 0;
        ASSERT_EQ(plainDouble(t.constData(), int(t.size()), v), lido) << t.constData();
        if (lido) {
            // Bits are compared because == takes 0.0 and -0.0 for the same number, and "-0.00" has
            // to keep its sign.
            ASSERT_EQ(std::memcmp(&v, &esperado, sizeof v), 0)
                << t.constData() << ": " << v << " for " << esperado;
        }
    }
}

// The in-place reads give what QVariant's own conversion gives, for every kind of value a row
// may hold.
TEST(RowValues, NumbersReadAsQVariantConvertsThem)
{
    // The list mixes types that hold a number directly with ones that must be converted. Some give
    // different answers to the two reads: the text 12.75 is 12.75 as a double but 0 as an int,
    // since it is no whole number, and the double 2.5 is rounded to 3.
    const QVariant values[] = {
        QVariant(qlonglong(7)),
        QVariant(qlonglong(-42)),
        QVariant(qlonglong(5'000'000'000)),
        QVariant(qlonglong(0)),
        QVariant(12),
        QVariant(-3),
        QVariant(2.5),
        QVariant(-2.5),
        QVariant(1e12),
        QVariant(0.49999),
        QVariant(),
        QVariant(QMetaType::fromType<qlonglong>()),
        QVariant(QMetaType::fromType<double>()),
        QVariant(QMetaType::fromType<int>()),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(u""_s),
        QVariant(QString()),
        QVariant(u"12.75"_s),
        QVariant(u" 8 "_s),
        QVariant(u"abc"_s),
        QVariant(QByteArray("3")),
        QVariant(true),
        QVariant(uint(9)),
        QVariant(QDate(2026, 1, 2)),
    };
    // The expected side is QVariant's own answer, so nulls, the text abc, the date and values too
    // large for an int need no result written out here.
    for (const QVariant &v : values) {
        EXPECT_EQ(db::toDouble(v), v.toDouble()) << v.typeName() << " " << v.toString().toStdString();
        EXPECT_EQ(db::toInt(v), v.toInt()) << v.typeName() << " " << v.toString().toStdString();
    }
}
