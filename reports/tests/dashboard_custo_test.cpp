// The cost dashboard's routines: the components' shares, gross and net, by product, class and
// total; the year by month; the branch check.
#include "reports/dashboard_custo.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// March 2024, branch 1: product 1 (class 1) materials 60, direct labour 20, administration 20;
// product 2 (class 2) materials 100. Branch 2 has nothing; company 2 a row of its own.
struct DashCusto : ::testing::Test, reports::testing::VendasFixture {
    DashCusto()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'MASSAS'), (1, 2, 'BISCOITOS')"_s);
        produto(1, u"MACARRAO"_s, 1);
        produto(2, u"BOLACHA"_s, 2);
        custo(1, 1, 1, u"03/2024"_s, 60, 20, 20, 90, 100);
        custo(1, 1, 2, u"03/2024"_s, 100, 0, 0, 100, 100);
        custo(1, 1, 1, u"01/2024"_s, 10, 0, 0, 9, 10);
        custo(2, 1, 1, u"03/2024"_s, 999, 0, 0, 999, 999);
    }
    void custo(int emp, int div, int prod, const QString &mes, double mat, double mo, double adm,
               double liq, double brut)
    {
        db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO,"
                " VLR_MAT_ACUM_PRC_MED, MO_DIR, MO_IND, DESP_IND, DESP_ADM, DESP_COM,"
                " PROD_LIQ_PRC_MED, PROD_BRUTA_PRC_MED) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, 0, ?, ?)"_s,
                {emp, div, prod, mes, mat, mo, adm, liq, brut});
    }
};

} // namespace

TEST_F(DashCusto, ComponentSharesGrossAndNet)
{
    struct Caso {
        EscopoCusto escopo;
        bool bruto;
        int chave;
        QList<LinhaDash> linhas;
    };
    const Caso casos[] = {
        {EscopoCusto::Produto, true, 1,
         {{u"Materiais"_s, 60}, {u"Mão de obra direta"_s, 20}, {u"Despesas administrativas"_s, 20}}},
        {EscopoCusto::Produto, false, 1, {{u"Materiais"_s, 75}, {u"Mão de obra direta"_s, 25}}},
        {EscopoCusto::Classe, true, 2, {{u"Materiais"_s, 100}}},
        {EscopoCusto::Total, true, 0,
         {{u"Materiais"_s, 80}, {u"Mão de obra direta"_s, 10}, {u"Despesas administrativas"_s, 10}}},
        {EscopoCusto::Produto, true, 0, {}}, // after "Limpar": no product, an empty donut
    };
    for (const Caso &c : casos) {
        const ResultadoDash r = PRC_ERP_DASH_CUSTO_DONUT(db, 1, 1, u"03/2024"_s, c.escopo, c.bruto, c.chave);
        EXPECT_EQ(r.linhas, c.linhas) << int(c.escopo) << c.bruto;
    }
    const ResultadoDash todas = PRC_ERP_DASH_CUSTO_DONUT(db, 1, 0, u"03/2024"_s, EscopoCusto::Produto, true, 1);
    EXPECT_EQ(todas.legendas.value(u"PCAPTION_PROD"_s), u"MACARRAO"_s);
    EXPECT_TRUE(PRC_ERP_DASH_CUSTO_DONUT(db, 1, 2, u"03/2024"_s, EscopoCusto::Total, true, 0).linhas.isEmpty());
}

TEST_F(DashCusto, YearByMonthAndTheBranchCheck)
{
    const AnualCusto a = PRC_ERP_DASH_CUSTO_ANUAL(db, 1, 0, u"03/2024"_s, u"A"_s);
    ASSERT_EQ(a.meses.size(), 3);
    EXPECT_EQ(a.meses[0].rotulo, u"01/2024"_s);
    EXPECT_EQ(a.meses[0].valores, (QList<double>{9, 10}));
    EXPECT_EQ(a.meses[2].valores, (QList<double>{190, 200}));
    EXPECT_EQ(PRC_ERP_DASH_CUSTO_ANUAL(db, 1, 0, u"03/2024"_s, u"B"_s).meses[2].valores,
              QList<double>{200});

    EXPECT_EQ(ValidaFilialDashCusto(db, 1, 2),
              u"Não há dados a serem exibidos para filial selecionada."_s);
    EXPECT_TRUE(ValidaFilialDashCusto(db, 1, 1).isEmpty());
    EXPECT_TRUE(ValidaFilialDashCusto(db, 1, 0).isEmpty());
    EXPECT_EQ(FiliaisDashCusto(db, 1, 1), (QStringList{u"000-TODAS"_s, u"001-MATRIZ"_s}));
    EXPECT_EQ(MesesDashCusto(db, 1, QDate(2024, 3, 25)), QStringList{u"03/2024"_s});
}

// A user restricted to branches is offered only his branches with costs, and "all" only when
// they are every branch with costs; an unrestricted user gets every branch after "all".
TEST_F(DashCusto, TheBranchListKeepsToTheUsersBranches)
{
    custo(1, 2, 2, u"03/2024"_s, 50, 0, 0, 50, 50);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
            " (1, 2, 'SUL', 'S'), (1, 3, 'AMBAS', 'S '), (1, 4, 'NENHUMA', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
            " (1, 2, 2), (1, 3, 1), (1, 3, 2), (2, 4, 1)"_s);
    const struct {
        int usuario;
        QStringList filiais;
    } casos[] = {
        {1, {u"000-TODAS"_s, u"001-MATRIZ"_s, u"002-FILIAL SUL"_s}},
        {2, {u"002-FILIAL SUL"_s}},
        {3, {u"000-TODAS"_s, u"001-MATRIZ"_s, u"002-FILIAL SUL"_s}},
        {4, {}}, // his branch is of another company
    };
    for (const auto &c : casos)
        EXPECT_EQ(FiliaisDashCusto(db, 1, c.usuario), c.filiais) << c.usuario;
}
