// The saved analyses' store: a family's layout written and read back by item index, a field too
// long or an area out of range refused by name, the users offered and granted by name, the
// products' grants only to an active user of the company, and each family its own tables.
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/analysis_store.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::report;
using namespace Qt::StringLiterals;

namespace {

// CAMPO is in the items' primary key, so a field can appear only once per analysis. Only the sales
// grants have a DESCRICAO_ANALISE column, limited to 30 characters.
const QString kTabelas = uR"(
CREATE TABLE TUSUARIOS (COD_EMPRESA INTEGER NOT NULL, COD_USER INTEGER NOT NULL,
  NOME VARCHAR(60), ATIVO CHAR(1), PRIMARY KEY (COD_EMPRESA, COD_USER));
CREATE TABLE CE_ANALISES_PRODUTOS_ITENS (COD_EMP INTEGER NOT NULL, COD_ANALISE INTEGER NOT NULL,
  ITEM_INDEX INTEGER NOT NULL, CAMPO VARCHAR(60) NOT NULL, AREA INTEGER NOT NULL,
  AREA_INDEX INTEGER NOT NULL, PRIMARY KEY (COD_EMP, COD_ANALISE, CAMPO));
CREATE TABLE CE_ANALISES_PRODUTOS_USUARIOS (COD_EMP INTEGER NOT NULL,
  COD_ANALISE INTEGER NOT NULL, COD_USER INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_ANALISE, COD_USER));
CREATE TABLE VD_ANALISES_ITENS (COD_EMP INTEGER NOT NULL, COD_ANALISE INTEGER NOT NULL,
  ITEM_INDEX INTEGER NOT NULL, CAMPO VARCHAR(60) NOT NULL, AREA INTEGER, AREA_INDEX INTEGER,
  PRIMARY KEY (COD_EMP, COD_ANALISE, CAMPO));
CREATE TABLE VD_ANALISES_USUARIOS (COD_EMP INTEGER NOT NULL, COD_ANALISE INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL, DESCRICAO_ANALISE VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_ANALISE, COD_USER));
)"_s;

// The member order matters: db is a reference obtained from t, so t must be declared first.
// GoogleTest builds a new Loja for each test.
struct Loja : ::testing::Test {
    tarvo::testing::TestDatabase t{kTabelas};
    db::Database &db = t.db();
    Loja()
    {
        // Users 3 and 4 each miss one condition for company 1: the first belongs to it but is
        // inactive, the second is active but in company 2.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'GERENTE', 'S'), (1, 2, 'ANA', 'S'), (1, 3, 'INATIVO', 'N'),"
                " (2, 4, 'OUTRA', 'S')"_s);
    }
};

} // namespace

TEST_F(Loja, ALayoutIsWrittenAndReadBackByFamily)
{
    // The rows are given in item order 3, 1, 2, so reading dbpvtVendedor first shows that the
    // result is sorted by index, not by insertion.
    const QList<PivotLayoutRow> rows{{3, u"dbpvtValor"_s, 3, 0}, {1, u"dbpvtVendedor"_s, 1, 0},
                                     {2, u"dbpvtFilial"_s, 2, 0}};
    ReplaceAnalysisLayout(db, AnalysisFamily::Sales, 1, 7, rows);
    const QList<PivotLayoutRow> lidos = ReadAnalysisLayout(db, AnalysisFamily::Sales, 1, 7);
    ASSERT_EQ(lidos.size(), 3);
    EXPECT_EQ(lidos[0].id, u"dbpvtVendedor"_s);
    EXPECT_EQ(lidos[1].area, 2) << "a filter-area field keeps AREA 2";
    EXPECT_TRUE(ReadAnalysisLayout(db, AnalysisFamily::Products, 1, 7).isEmpty())
        << "another family's tables";
    EXPECT_TRUE(ReadAnalysisLayout(db, AnalysisFamily::Sales, 2, 7).isEmpty()) << "company 2";
    // rows[0] repeats a field already stored for analysis 7, so the old rows must go before the
    // insert or the primary key would clash; one row left shows that the layout is replaced, not
    // merged.
    ReplaceAnalysisLayout(db, AnalysisFamily::Sales, 1, 7, {rows[0]});
    EXPECT_EQ(ReadAnalysisLayout(db, AnalysisFamily::Sales, 1, 7).size(), 1);
    // One character over the 60 that CAMPO holds; the area, 1, is one accepted above.
    EXPECT_THROW(InsertAnalysisItem(db, AnalysisFamily::Sales, 1, 7, {4, QString(61, u'x'), 1, 0}),
                 Error);
    // Here the field name is short, so the area is what gets refused: 3 was stored above, 4 is out
    // of range.
    EXPECT_THROW(InsertAnalysisItem(db, AnalysisFamily::Products, 1, 7, {4, u"x"_s, 4, 0}), Error);
}

TEST_F(Loja, GrantsGoToTheCompanysActiveUsers)
{
    // An overlong description is cut to its first 30 characters, ending in the "Q" of "QUE",
    // whereas an overlong field name throws.
    InsertAnalysisGrant(db, AnalysisFamily::Sales, 1, 7, 2,
                        u"UMA DESCRICAO BEM MAIS LONGA QUE TRINTA LETRAS"_s);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO_ANALISE FROM VD_ANALISES_USUARIOS"_s).toString(),
              u"UMA DESCRICAO BEM MAIS LONGA Q"_s);
    EXPECT_THROW(InsertAnalysisGrant(db, AnalysisFamily::Products, 1, 7, 3), Error)
        << "inactive";
    EXPECT_THROW(InsertAnalysisGrant(db, AnalysisFamily::Products, 1, 7, 4), Error)
        << "company 2";
    // Keeps the order of the list it is given, so the comparisons below check sorting as well as
    // membership.
    const auto nomes = [](const QList<AnalysisUser> &us) {
        QStringList out;
        for (const AnalysisUser &u : us)
            out << u.name;
        return out;
    };
    EXPECT_EQ(nomes(GrantedAnalysisUsers(db, AnalysisFamily::Sales, 1, 7)), QStringList{u"ANA"_s});
    // ANA already holds the grant and INATIVO and OUTRA don't qualify, which leaves GERENTE.
    EXPECT_EQ(nomes(AvailableAnalysisUsers(db, AnalysisFamily::Sales, 1, 7)),
              QStringList{u"GERENTE"_s});
    // The sales grant doesn't take ANA off the products' list, and she comes before GERENTE
    // despite her higher code: the order is by name.
    EXPECT_EQ(nomes(AvailableAnalysisUsers(db, AnalysisFamily::Products, 1, 7)),
              (QStringList{u"ANA"_s, u"GERENTE"_s}));
    DeleteAnalysisGrants(db, AnalysisFamily::Sales, 1, 7);
    EXPECT_TRUE(GrantedAnalysisUsers(db, AnalysisFamily::Sales, 1, 7).isEmpty());
}
