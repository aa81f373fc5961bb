#include "framework/db/row_set.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const char *const schema = "CREATE TABLE TITULO_TESTE (COD_EMP INTEGER NOT NULL, TITULO INTEGER"
                           " NOT NULL, CLIENTE VARCHAR(40), PRIMARY KEY (COD_EMP, TITULO))";

struct Leitura {
    const char *caso;
    const char *where; // picks the rows the set holds
    const char *coluna;
    qsizetype linha;
    const char *esperado; // null: reads as null; "!": throws
};

void PrintTo(const Leitura &l, std::ostream *os) { *os << l.caso; }

class RowSetValue : public ::testing::TestWithParam<Leitura> {};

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
    if (l.esperado && QByteArray(l.esperado) == "!") {
        try {
            rows.value(l.linha, coluna);
            FAIL() << "no error for " << l.coluna;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Campo '%1' não encontrado."_s.arg(coluna));
        }
        EXPECT_THROW(rows.requireColumn(coluna), Error);
        return;
    }
    const QVariant v = rows.value(l.linha, coluna);
    if (!l.esperado)
        EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
    else
        EXPECT_EQ(v.toString(), QString::fromLatin1(l.esperado));
}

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

TEST(RowSetFromQuery, KeepsTheStatementsColumnsWhenNoRowComesBack)
{
    TestDatabase t{QString::fromUtf8(schema)};
    const RowSet rows = leTitulos(t.db(), "COD_EMP = 2");
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.columns, (QStringList{u"TITULO"_s, u"CLIENTE"_s}));
}
