#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Items of two lines each under a company and branch, and named registers.
const char *const schema = R"(
CREATE TABLE ITENS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  TEXTO VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_FIL, CODIGO, SEQ)
);
CREATE TABLE NOMES (
  COD_EMP INTEGER NOT NULL,
  CHAVE VARCHAR(10) NOT NULL,
  NOME VARCHAR(20),
  PRIMARY KEY (COD_EMP, CHAVE)
);
)";

struct Fixture {
    tarvo::testing::TestDatabase t{QString::fromUtf8(schema)};
    db::Database &db = t.db();

    Fixture()
    {
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < 20) "_s;
        // Company 1: branch 1 codes 1 to 20, branch 2 codes 1 to 5; company 2: codes 1 to 20.
        db.exec(n + u"INSERT INTO ITENS (COD_EMP, COD_FIL, CODIGO, SEQ, TEXTO) SELECT 1, 1, X, 1,"
                    " 'T' || X FROM N"_s);
        db.exec(n + u"INSERT INTO ITENS (COD_EMP, COD_FIL, CODIGO, SEQ, TEXTO) SELECT 1, 2, X, 1,"
                    " 'U' || X FROM N WHERE X <= 5"_s);
        db.exec(n + u"INSERT INTO ITENS (COD_EMP, COD_FIL, CODIGO, SEQ, TEXTO) SELECT 2, 1, X, 1,"
                    " 'V' || X FROM N"_s);
        db.exec(u"INSERT INTO ITENS (COD_EMP, COD_FIL, CODIGO, SEQ, TEXTO) SELECT COD_EMP,"
                " COD_FIL, CODIGO, 2, TEXTO FROM ITENS"_s);
        db.exec(u"INSERT INTO NOMES (COD_EMP, CHAVE, NOME) VALUES (1, 'A', 'UM A'),"
                " (1, 'B', 'UM B'), (1, 'C', 'UM C'), (2, 'A', 'DOIS A')"_s);
    }

    // The rows of the statement, each as its columns joined by "-".
    QStringList linhas(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery q = db.exec(sql, valores);
        QStringList out;
        while (q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.record().count(); ++i)
                colunas << q.value(i).toString();
            out << colunas.join(u"-"_s);
        }
        return out;
    }
};

} // namespace

// The rows of the keys asked, once each whatever the list repeats, none for a code the company
// (or branch) lacks, never another company's or branch's; the same on both engines.
TEST(ChavesDaEmpresa, ReadsTheRowsOfTheKeysAskedOnly)
{
    Fixture f;
    const QString itens = u"SELECT I.COD_FIL, I.CODIGO, I.SEQ FROM ITENS I WHERE "_s;
    const QString ordem = u" ORDER BY 1, 2, 3"_s;
    struct Caso {
        const char *nome;
        QStringList colunas;
        QVariantList lideres;
        QVariantList codigos;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"repeated and missing codes of the company's branches",
         {u"COD_EMP"_s},
         {1},
         {3, 3, 7, 99},
         {u"1-3-1"_s, u"1-3-2"_s, u"1-7-1"_s, u"1-7-2"_s, u"2-3-1"_s, u"2-3-2"_s}},
        {"under the branch",
         {u"COD_EMP"_s, u"COD_FIL"_s},
         {1, 2},
         {7, 5, 1},
         {u"2-1-1"_s, u"2-1-2"_s, u"2-5-1"_s, u"2-5-2"_s}},
        {"codes of 64 bits",
         {u"COD_EMP"_s, u"COD_FIL"_s},
         {2, 1},
         {qlonglong(20), qlonglong(21)},
         {u"1-20-1"_s, u"1-20-2"_s}},
        {"none there", {u"COD_EMP"_s}, {3}, {1, 2}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::CompanyKeys k =
            db::companyKeys(f.db, c.colunas, c.lideres, u"CODIGO"_s, c.codigos, u"I."_s);
        EXPECT_EQ(f.linhas(itens + k.condition + ordem, k.values), c.esperadas);
    }
    // Text codes, the columns bare.
    const db::CompanyKeys k =
        db::companyKeys(f.db, u"COD_EMP"_s, 2, u"CHAVE"_s, {u"B"_s, u"Z"_s, u"A"_s});
    EXPECT_EQ(
        f.linhas(u"SELECT CHAVE, NOME FROM NOMES WHERE "_s + k.condition + u" ORDER BY CHAVE"_s,
                 k.values),
        QStringList{u"A-DOIS A"_s});
}

// The condition is one term of its statement: beside others, under an OR, with values bound
// before and after its own.
TEST(ChavesDaEmpresa, StandsAsOneTermAmongOthers)
{
    Fixture f;
    const db::CompanyKeys k =
        db::companyKeys(f.db, u"COD_EMP"_s, 1, u"CHAVE"_s, {u"A"_s, u"B"_s}, u"N."_s);
    EXPECT_EQ(f.linhas(u"SELECT N.CHAVE FROM NOMES N WHERE N.NOME <> ? AND ("_s + k.condition +
                           u" OR N.CHAVE = ?) ORDER BY N.CHAVE"_s,
                       QVariantList{u"UM B"_s} + k.values + QVariantList{u"C"_s}),
              (QStringList{u"A"_s, u"C"_s}));
}

// A list longer than a statement takes comes in slices, in its order, every row found once.
TEST(ChavesDaEmpresa, ALongListComesInSlices)
{
    Fixture f;
    QList<int> codigos;
    for (int i = 1; i <= 1200; ++i)
        codigos << (i % 100 == 0 ? i / 100 : 1000 + i); // codes 1 to 12 among missing ones
    int fatias = 0;
    QStringList achadas;
    db::forEachCompanyKeySlice(
        f.db, {u"COD_EMP"_s, u"COD_FIL"_s}, {1, 1}, u"CODIGO"_s, codigos,
        [&](const db::CompanyKeys &k) {
            ++fatias;
            achadas << f.linhas(u"SELECT I.CODIGO, I.SEQ FROM ITENS I WHERE "_s + k.condition,
                                k.values);
        },
        u"I."_s);
    EXPECT_EQ(fatias, 3); // 500, 500 and 200 codes
    achadas.sort();
    QStringList esperadas;
    for (int c = 1; c <= 12; ++c)
        esperadas << u"%1-1"_s.arg(c) << u"%1-2"_s.arg(c);
    esperadas.sort();
    EXPECT_EQ(achadas, esperadas);
}
