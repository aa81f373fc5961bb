#include "framework/db/copied_rows.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// The values a streamed read gives, type by type, are checked against Qt's own reading with the
// other bulk readers (row_set_test.cpp); these tests check what is the stream's own: the values
// that go into the statement, failures, the connection afterwards and the recorded statement.

namespace {

const char *const schema =
    "CREATE TABLE PARAM_TESTE (ID INTEGER NOT NULL PRIMARY KEY, INTEIRO INTEGER,"
    " VALOR NUMERIC(15,3), NOME VARCHAR(60), DIA DATE, MOMENTO TIMESTAMP)";

const QString colunas = u"SELECT ID, INTEIRO, VALOR, NOME, DIA, MOMENTO FROM PARAM_TESTE"_s;

void grava(Database &db)
{
    const QList<QVariantList> linhas{
        {1, 7, 1234.5, u"O'Brien \\ d'Ávila"_s, QDate(2030, 1, 2),
         QDateTime(QDate(2030, 1, 2), QTime(8, 30, 15))},
        {2, -3, -0.125, u"x' OR '1'='1"_s, QDate(1999, 12, 31),
         QDateTime(QDate(2030, 1, 2), QTime(17, 0))},
        {3, 0, 0, u"ação"_s, QDate(2030, 1, 2), QVariant()},
        {4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {5, 12, 3, u"?"_s, QDate(2030, 2, 1), QDateTime(QDate(2030, 1, 1), QTime(0, 0))},
    };
    for (const QVariantList &l : linhas)
        db.exec(u"INSERT INTO PARAM_TESTE (ID, INTEIRO, VALOR, NOME, DIA, MOMENTO) VALUES (?, ?, "
                "?, ?, ?, ?)"_s,
                l);
}

// Every value of every row, as the row view gives them.
QList<QVariantList> copiadas(Database &db, const QString &sql, const QVariantList &valores,
                             int colunas)
{
    QList<QVariantList> lidas;
    forEachCopiedRow(db, sql, valores, [&](const RowView &r) {
        QVariantList linha;
        for (int c = 0; c < colunas; ++c)
            linha << r.value(c);
        lidas << linha;
    });
    return lidas;
}

QList<QVariantList> peloQt(Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    QList<QVariantList> lidas;
    while (q.next()) {
        QVariantList linha;
        for (int c = 0; c < q.record().count(); ++c)
            linha << q.value(c);
        lidas << linha;
    }
    return lidas;
}

struct Valores {
    const char *caso;
    const char *onde; // the condition, with its marks
    QVariantList valores;
    QList<int> ids; // the rows it picks
    bool comoExec;  // read as the bound statement reads: Qt's own binding counts a mark in a
                    // comment as a value on PostgreSQL
};

void PrintTo(const Valores &v, std::ostream *os)
{
    *os << v.caso;
}

class CopiedRowValues : public ::testing::TestWithParam<Valores> {};

} // namespace

// Each value goes into the statement as the bound value reads: a negative number after a minus
// sign, texts that close a quote or hold a backslash, accents, dates, times and a null; a mark in
// quotes or in a comment is no mark.
TEST_P(CopiedRowValues, PickTheRowsTheBoundValuesPick)
{
    const Valores &v = GetParam();
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    const QString sql = colunas + u" WHERE "_s + QString::fromUtf8(v.onde) + u" ORDER BY ID"_s;
    const QList<QVariantList> lidas = copiadas(t.db(), sql, v.valores, 6);
    QList<int> ids;
    for (const QVariantList &l : lidas)
        ids << l.value(0).toInt();
    EXPECT_EQ(ids, v.ids);
    if (!v.comoExec)
        return;
    const QList<QVariantList> esperadas = peloQt(t.db(), sql, v.valores);
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (qsizetype r = 0; r < lidas.size(); ++r)
        for (qsizetype c = 0; c < 6; ++c) {
            EXPECT_EQ(lidas[r][c].typeId(), esperadas[r][c].typeId()) << r << ", " << c;
            EXPECT_EQ(lidas[r][c], esperadas[r][c]) << r << ", " << c;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CopiedRowValues,
    ::testing::Values(
        Valores{"Inteiro", "INTEIRO = ?", {7}, {1}, true},
        Valores{"NegativoDepoisDeMenos", "INTEIRO-? > 0 AND ID < ?", {-5, 5}, {1, 2, 3}, true},
        Valores{"Decimal", "VALOR = ?", {1234.5}, {1}, true},
        Valores{"DecimalNegativo", "VALOR < ?", {-0.1}, {2}, true},
        Valores{"TextoComAspasEBarra", "NOME = ?", {u"O'Brien \\ d'Ávila"_s}, {1}, true},
        Valores{"TextoQueFechaAAspa", "NOME = ?", {u"x' OR '1'='1"_s}, {2}, true},
        Valores{"Acentos", "NOME = ?", {u"ação"_s}, {3}, true},
        Valores{"Data", "DIA = ?", {QDate(2030, 1, 2)}, {1, 3}, true},
        Valores{"Momento", "MOMENTO > ?", {QDateTime(QDate(2030, 1, 2), QTime(12, 0))}, {2}, true},
        Valores{"Nulo", "COALESCE(?, INTEIRO) = INTEIRO", {QVariant()}, {1, 2, 3, 5}, true},
        Valores{"MarcaEntreAspas", "NOME <> '?' AND ID < ?", {5}, {1, 2, 3}, true},
        Valores{"MarcaEmComentario", "ID /* ? */ = ? -- ?\n", {5}, {5}, false}),
    [](const ::testing::TestParamInfo<Valores> &info) { return std::string(info.param.caso); });

// A statement with more or fewer marks than values is refused before it runs; the connection
// reads on.
TEST(CopiedRows, RefusesMarksAndValuesThatDoNotMatch)
{
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    for (const QVariantList &valores : {QVariantList{1}, QVariantList{1, 2, 3}}) {
        SCOPED_TRACE(valores.size());
        int linhas = 0;
        EXPECT_THROW(forEachCopiedRow(t.db(), colunas + u" WHERE ID > ? AND ID < ?"_s, valores,
                                      [&](const RowView &) { ++linhas; }),
                     Error);
        EXPECT_EQ(linhas, 0);
    }
    EXPECT_EQ(copiadas(t.db(), colunas + u" WHERE ID > ? AND ID < ?"_s, {1, 4}, 1).size(), 2);
}

// A query the server refuses fails as exec fails, with the same message, and the connection
// reads on.
TEST(CopiedRows, ReportsARefusedQueryAsExecReportsIt)
{
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    const QString sql = u"SELECT ID, NAO_EXISTE FROM PARAM_TESTE"_s;
    QString pelaLeitura;
    try {
        forEachCopiedRow(t.db(), sql, {}, [](const RowView &) { FAIL() << "no row expected"; });
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.connectionLost());
        pelaLeitura = e.message();
    }
    try {
        t.db().exec(sql);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(pelaLeitura, e.message());
    }
    EXPECT_TRUE(pelaLeitura.contains(u"NAO_EXISTE"_s, Qt::CaseInsensitive))
        << pelaLeitura.toStdString();
    EXPECT_EQ(copiadas(t.db(), colunas, {}, 1).size(), 5);
}

// A value the server cannot make (a whole number past its range) on the third row: the rows
// before it are handed over in order, the read fails, and the connection reads on.
TEST(CopiedRows, AFailureWhileTheRowsComeEndsTheReadAndTheConnectionReadsOn)
{
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    QList<int> ids;
    EXPECT_THROW(forEachCopiedRow(t.db(),
                                  u"SELECT ID, ABS(CASE WHEN ID = 3 THEN -9223372036854775807 - 1 "
                                  "ELSE ID END) FROM PARAM_TESTE"_s,
                                  {}, [&](const RowView &r) { ids << r.toInt(0); }),
                 Error);
    EXPECT_LE(ids.size(), 2);
    EXPECT_EQ(ids, QList<int>({1, 2}).mid(0, ids.size()));
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM PARAM_TESTE"_s).toInt(), 5);
    EXPECT_EQ(copiadas(t.db(), colunas, {}, 1).size(), 5);
}

// A reader that stops with an error halfway through twenty thousand rows gets its own error;
// the transaction it reads in goes on (a write, a whole read again, the commit).
TEST(CopiedRows, AnErrorOfTheReaderEndsTheReadAndTheTransactionGoesOn)
{
    TestDatabase t{QString::fromUtf8(schema)};
    Database &db = t.db();
    const QString serie =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000) "
        "SELECT I, 'LINHA ' || CAST(I AS VARCHAR(10)) AS TEXTO FROM N"_s;
    Transaction tx(db);
    int vistas = 0;
    try {
        forEachCopiedRow(db, serie, {}, [&](const RowView &) {
            if (++vistas == 10)
                throw Error(u"parou"_s);
        });
        FAIL() << "no error";
    } catch (const DbError &) {
        FAIL() << "the reader's own error expected";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"parou"_s);
    }
    EXPECT_EQ(vistas, 10);
    db.exec(u"INSERT INTO PARAM_TESTE (ID, NOME) VALUES (?, ?)"_s, {9, u"NOVO"_s});
    int linhas = 0;
    forEachCopiedRow(db, serie, {}, [&](const RowView &r) {
        ++linhas;
        if (r.toInt(0) != linhas || r.utf8(1) != "LINHA " + QByteArray::number(linhas))
            ADD_FAILURE() << "row " << linhas << ": " << r.utf8(1).toByteArray().toStdString();
    });
    EXPECT_EQ(linhas, 20000);
    tx.commit();
    EXPECT_EQ(db.scalar(u"SELECT NOME FROM PARAM_TESTE WHERE ID = 9"_s).toString(), u"NOVO"_s);
}

// A statement on the same connection while the rows come (the session is busy with them) is
// refused instead of waiting for ever; the read ends with that error and the connection reads
// on.
TEST(CopiedRows, AStatementWhileTheRowsComeIsRefused)
{
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    int linhas = 0;
    try {
        forEachCopiedRow(t.db(), colunas, {}, [&](const RowView &) {
            ++linhas;
            t.db().scalar(u"SELECT COUNT(*) FROM PARAM_TESTE"_s);
        });
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Conexão com o banco de dados usada durante a leitura de outra consulta."_s);
    }
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM PARAM_TESTE"_s).toInt(), 5);
}

// The statement is recorded once with its values, as exec records it (the statement-plan checks
// read what is recorded); an empty result hands no row.
TEST(CopiedRows, IsRecordedOnceAndAnEmptyResultHandsNoRow)
{
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    const QString sql = colunas + u" WHERE INTEIRO > ? ORDER BY ID"_s;
    for (const int desde : {100, 0}) {
        SCOPED_TRACE(desde);
        StatementRecorder gravador;
        t.db().setStatementRecorder(&gravador);
        const qsizetype linhas = copiadas(t.db(), sql, {desde}, 6).size();
        t.db().setStatementRecorder(nullptr);
        EXPECT_EQ(linhas, desde == 0 ? 2 : 0);
        ASSERT_EQ(gravador.statements().size(), 1u);
        EXPECT_EQ(gravador.statements()[0].sql, sql);
        EXPECT_EQ(gravador.statements()[0].firstValues, QVariantList{desde});
        EXPECT_EQ(gravador.statements()[0].runs, 1);
    }
}

// A column of a type the stream does not give as the driver does (an oid, a bit string), or a
// decimal the connection reads as a whole number, is read through the driver: same values,
// recorded once.
TEST(CopiedRows, AColumnTheStreamCannotGiveIsReadThroughTheDriver)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "every read goes through the driver on this engine";
    TestDatabase t{QString::fromUtf8(schema)};
    grava(t.db());
    struct Caso {
        const char *sql;
        QSql::NumericalPrecisionPolicy politica;
    };
    const Caso casos[] = {
        {"SELECT ID, CAST(ID AS OID) AS O, NOME FROM PARAM_TESTE WHERE ID < ? ORDER BY ID",
         QSql::LowPrecisionDouble},
        {"SELECT ID, CAST('101' AS BIT(3)) AS B, NOME FROM PARAM_TESTE WHERE ID < ? ORDER BY ID",
         QSql::LowPrecisionDouble},
        {"SELECT ID, VALOR, NOME FROM PARAM_TESTE WHERE ID < ? ORDER BY ID",
         QSql::LowPrecisionInt64},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        QSqlDatabase qt = t.db().qt();
        const QSql::NumericalPrecisionPolicy antes = qt.numericalPrecisionPolicy();
        qt.setNumericalPrecisionPolicy(c.politica);
        const QString sql = QString::fromUtf8(c.sql);
        StatementRecorder gravador;
        t.db().setStatementRecorder(&gravador);
        const QList<QVariantList> lidas = copiadas(t.db(), sql, {4}, 3);
        t.db().setStatementRecorder(nullptr);
        const QList<QVariantList> esperadas = peloQt(t.db(), sql, {4});
        qt.setNumericalPrecisionPolicy(antes);
        EXPECT_EQ(lidas, esperadas);
        EXPECT_EQ(lidas.size(), 3);
        ASSERT_EQ(gravador.statements().size(), 1u);
        EXPECT_EQ(gravador.statements()[0].runs, 1);
    }
}
