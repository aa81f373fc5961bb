/*
 * Runs the product report query against a small seeded database and checks its rows: quantity by
 * unit, situation filter, rounding of totals, branch values and groupings. Each test builds its
 * own Fixture, starts from filtro(), changes the fields under test and hands the filter to
 * Fixture::rel. The helpers coluna and linha then read the returned rows by column name and by
 * product description. Expected figures follow from the inserted rows, so a change to a seeded
 * price, stock or factor means working them out again.
 */
#include "catalogue/products_report.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, classes 1 "BEBIDAS" and 2 "ARROZ E FEIJAO", makers 1 "ZETA" and 2 "ALFA".
//   10 "SUCO UVA"   class 1, maker 1, active, stock 25, FATOR 6 (FD), PE_QTD 12 (CX),
//      cost 2, sale 3, margin 50; branch 2: stock 13, prices 2,5 / 4 / 60, no situation.
//   20 "ARROZ 5KG"  class 2, maker 2, active, stock 10, FATOR 0, no PE; display code "A20";
//      cost 10, sale 15; no stock row in branch 2.
//   30 "FEIJAO 1KG" class 2, maker 1, inactive, stock 4; branch 2: stock 4, situation 'S'.
//   40 of company 2 (never listed).
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    // Refers into t, so t has to stay declared above it: members are initialised in the order of
    // their declaration.
    db::Database &db = t.db();

    Fixture()
    {
        // With 'N' a branch report keeps the product record's prices; the branch test switches
        // this to 'S' halfway through.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'ARROZ E FEIJAO'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'ZETA'), (1, 2, 'ALFA'), (2, 1, 'OUTRO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                " CLASSE, FABRICANTE, INC_ICM, ESTOQUE, FATOR, FATORUN, PE_QTD, PE_UNID,"
                " VR_COMPRA, VR_VENDA, LUCRO) VALUES"
                " (1, 10, NULL, 'SUCO UVA', 'UN', 1, 1, 'S', 25, 6, 'FD', 12, 'CX', 2, 3, 50),"
                " (1, 20, 'A20', 'ARROZ 5KG', 'FD', 2, 2, 'S', 10, 0, 'FD', NULL, NULL, 10, 15,"
                " 50),"
                " (1, 30, NULL, 'FEIJAO 1KG', 'KG', 2, 1, 'N', 4, 1, 'KG', 1, 'KG', 5, 7, 40),"
                " (2, 40, NULL, 'OUTRO', 'UN', 1, 1, 'S', 1, 1, 'UN', 1, 'UN', 1, 1, 0)"_s);
        // Product 20 has its only row in branch 1, which keeps it out of the branch 2 report.
        // Product 10 holds 13 here against 25 in CE_PRODUTOS, so a check can tell which stock was
        // read.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 2, 10, 13), (1, 2, 30, 4), (1, 1, 20, 10)"_s);
        // The NULL situation of product 10 makes the report fall back on INC_ICM, while the 'S' of
        // product 30 overrides the 'N' of its product record.
        db.exec(
            u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, VR_VENDA,"
            " LUCRO, SITUACAO) VALUES (1, 2, 10, 2.5, 4, 60, NULL), (1, 2, 30, 6, 8, 33, 'S')"_s);
    }

    db::RowSet rel(const FiltroRelProdutos &f) { return consultaRelProdutos(db, f); }
};

// Sets the company alone. The tests count on what the other defaults give: active products of
// every branch, ordered by description.
FiltroRelProdutos filtro()
{
    FiltroRelProdutos f;
    f.company = 1;
    return f;
}

// Values come back as text in row order, so one comparison checks both the content and the
// sorting.
QStringList coluna(const db::RowSet &rows, const QString &name)
{
    QStringList values;
    for (qsizetype i = 0; i < rows.size(); ++i)
        values << rows.value(i, name).toString();
    return values;
}

// The row of a product by its description.
qsizetype linha(const db::RowSet &rows, const QString &descricao)
{
    // The result is -1 for a product that is not listed.
    return coluna(rows, u"DESCRICAO"_s).indexOf(descricao);
}

} // namespace

TEST(RelProdutos, QuantityInTheChosenUnit)
{
    Fixture f;
    // PE divides the stock by PE_QTD and FatorConv divides it by FATOR, keeping whole packs only:
    // 25 / 6 gives 4. The unit text carries the divisor in brackets. A zero or missing divisor
    // yields quantity 0, and a NULL PE_UNID leaves just the "(0)".
    struct Case {
        QuantidadeRelProdutos quantidade;
        QString produto;
        double estoque;
        QString unid;
    } cases[] = {
        {QuantidadeRelProdutos::UnidPadrao, u"SUCO UVA"_s, 25, u"UN"_s},
        {QuantidadeRelProdutos::PE, u"SUCO UVA"_s, 2, u"CX(12)"_s}, // 25 / 12 rounded down
        {QuantidadeRelProdutos::FatorConv, u"SUCO UVA"_s, 4, u"FD(6)"_s},
        {QuantidadeRelProdutos::FatorConv, u"ARROZ 5KG"_s, 0, u"FD(0)"_s}, // FATOR 0
        {QuantidadeRelProdutos::PE, u"ARROZ 5KG"_s, 0, u"(0)"_s},          // no pack size
    };
    for (const Case &c : cases) {
        FiltroRelProdutos filter = filtro();
        filter.quantidade = c.quantidade;
        const db::RowSet rows = f.rel(filter);
        const qsizetype i = linha(rows, c.produto);
        // Ends the test if the product is missing, since -1 is no row to read from.
        ASSERT_GE(i, 0) << c.produto.toStdString();
        EXPECT_DOUBLE_EQ(rows.value(i, u"ESTOQUE"_s).toDouble(), c.estoque)
            << c.produto.toStdString() << " " << int(c.quantidade);
        EXPECT_EQ(rows.value(i, u"UNID"_s).toString(), c.unid) << c.produto.toStdString();
    }
}

TEST(RelProdutos, ActiveProductsOfTheCompanyWithTheirValues)
{
    Fixture f;
    const db::RowSet rows = f.rel(filtro());
    EXPECT_EQ(coluna(rows, u"DESCRICAO"_s), (QStringList{u"ARROZ 5KG"_s, u"SUCO UVA"_s}));
    // Product 20 shows its COD_PROD_STRING; product 10 has none and shows its number.
    EXPECT_EQ(coluna(rows, u"COD_PROD"_s), (QStringList{u"A20"_s, u"10"_s})); // display code
    EXPECT_EQ(coluna(rows, u"DCLASSE"_s), (QStringList{u"ARROZ E FEIJAO"_s, u"BEBIDAS"_s}));
    EXPECT_EQ(coluna(rows, u"DFABRICANTE"_s), (QStringList{u"ALFA"_s, u"ZETA"_s}));
    EXPECT_EQ(coluna(rows, u"INC_ICM"_s), (QStringList{u"S"_s, u"S"_s}));
    // Row 1 is SUCO UVA by the order checked above: 3 × 25 = 75 at sale price and 2 × 25 = 50 at
    // cost.
    EXPECT_DOUBLE_EQ(rows.value(1, u"TOTAL_VENDA"_s).toDouble(), 75.0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"TOTAL_CUSTO"_s).toDouble(), 50.0);

    FiltroRelProdutos inativos = filtro();
    // Situation 1 lists the inactive products alone, 2 lists both kinds.
    inativos.situacao = 1;
    EXPECT_EQ(coluna(f.rel(inativos), u"DESCRICAO"_s), QStringList{u"FEIJAO 1KG"_s});
    FiltroRelProdutos ambos = filtro();
    ambos.situacao = 2;
    ambos.ordem = 1; // by code
    // The order follows the numbers 10, 20, 30. Sorting on the display code as text would put
    // "A20" last, after "30".
    EXPECT_EQ(coluna(f.rel(ambos), u"DESCRICAO"_s),
              (QStringList{u"SUCO UVA"_s, u"ARROZ 5KG"_s, u"FEIJAO 1KG"_s}));
}

// The totals are money: price times stock to the cent, half away from zero, also where the
// product in doubles lies just under the half cent (0.145 × 1 is 0.14499…).
TEST(RelProdutos, TheTotalsRoundHalfACentAwayFromZero)
{
    Fixture f;
    struct Caso {
        int produto;
        double venda, compra, estoque, totalVenda, totalCusto;
    };
    // Product 51 also shows that only the product is rounded, not the price first: 0.1235 × 7 =
    // 0.8645 gives 0.86, whereas 0.12 × 7 would give 0.84.
    const Caso casos[] = {
        {50, 0.145, 1.0050, 1, 0.15, 1.01},
        {51, 0.145, 0.1235, 7, 1.02, 0.86}, // 1.015 and 0.8645
        {52, 0.345, 0.1235, 10, 3.45, 1.24}, // 1.235
        {53, 0.285, 2.5, 1, 0.29, 2.5},
        {54, 3, 2, 25, 75, 50},
    };
    for (const Caso &c : casos)
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                  " FABRICANTE, INC_ICM, ESTOQUE, FATOR, FATORUN, PE_QTD, PE_UNID, VR_COMPRA,"
                  " VR_VENDA, LUCRO)"
                  " VALUES (1, ?, ?, 'UN', 1, 1, 'S', ?, 1, 'UN', 1, 'UN', ?, ?, 0)"_s,
                  {c.produto, u"PRODUTO %1"_s.arg(c.produto), c.estoque, c.compra, c.venda});
    const db::RowSet rows = f.rel(filtro());
    for (const Caso &c : casos) {
        const qsizetype i = linha(rows, u"PRODUTO %1"_s.arg(c.produto));
        ASSERT_GE(i, 0) << c.produto;
        EXPECT_DOUBLE_EQ(rows.value(i, u"TOTAL_VENDA"_s).toDouble(), c.totalVenda) << c.produto;
        EXPECT_DOUBLE_EQ(rows.value(i, u"TOTAL_CUSTO"_s).toDouble(), c.totalCusto) << c.produto;
    }
}

TEST(RelProdutos, ABranchTakesItsStockSituationAndPricesWhenTheParameterSaysSo)
{
    Fixture f;
    FiltroRelProdutos branch = filtro();
    branch.filial = 2;
    branch.situacao = 2;
    db::RowSet rows = f.rel(branch);
    // Only products with a stock row in the branch.
    EXPECT_EQ(coluna(rows, u"DESCRICAO"_s), (QStringList{u"FEIJAO 1KG"_s, u"SUCO UVA"_s}));
    qsizetype suco = linha(rows, u"SUCO UVA"_s);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"ESTOQUE"_s).toDouble(), 13.0);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"VR_VENDA"_s).toDouble(), 3.0); // parameter 'N'
    // The branch record's situation, else the product's.
    EXPECT_EQ(rows.value(linha(rows, u"FEIJAO 1KG"_s), u"INC_ICM"_s).toString(), u"S"_s);
    // SUCO UVA is missing too: with no situation in the branch it takes the 'S' of its product
    // record.
    branch.situacao = 1;
    EXPECT_TRUE(f.rel(branch).isEmpty()); // FEIJAO is active in branch 2
    branch.situacao = 0;
    EXPECT_EQ(coluna(f.rel(branch), u"DESCRICAO"_s), (QStringList{u"FEIJAO 1KG"_s, u"SUCO UVA"_s}));

    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    // The same filter now gives branch prices, so the parameter's new value counts from the next
    // call. The row is looked up again because positions belong to one result.
    rows = f.rel(branch);
    suco = linha(rows, u"SUCO UVA"_s);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"VR_VENDA"_s).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"VR_COMPRA"_s).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"LUCRO"_s).toDouble(), 60.0);
    // The totals stay the product record's price times the product record's stock.
    EXPECT_DOUBLE_EQ(rows.value(suco, u"TOTAL_VENDA"_s).toDouble(), 75.0);
    EXPECT_DOUBLE_EQ(rows.value(suco, u"TOTAL_CUSTO"_s).toDouble(), 50.0);

    // Every branch: the product record's prices whatever the parameter.
    rows = f.rel(filtro());
    EXPECT_DOUBLE_EQ(rows.value(linha(rows, u"SUCO UVA"_s), u"VR_VENDA"_s).toDouble(), 3.0);
}

TEST(RelProdutos, GroupingsFilterAndOrderByTheirDescription)
{
    Fixture f;
    FiltroRelProdutos classes = filtro();
    classes.agrupamento = AgrupamentoRelProdutos::Classe;
    classes.situacao = 2;
    // Class 2 comes before class 1 because ARROZ E FEIJAO sorts before BEBIDAS; the class code
    // plays no part in the order.
    EXPECT_EQ(coluna(f.rel(classes), u"DESCRICAO"_s),
              (QStringList{u"ARROZ 5KG"_s, u"FEIJAO 1KG"_s, u"SUCO UVA"_s}));
    classes.classe = 1;
    EXPECT_EQ(coluna(f.rel(classes), u"DESCRICAO"_s), QStringList{u"SUCO UVA"_s});

    FiltroRelProdutos makers = filtro();
    makers.agrupamento = AgrupamentoRelProdutos::Fabricante;
    makers.situacao = 2;
    makers.classe = 1; // ignored outside its grouping
    // Both classes are still present although classe is 1. ALFA, maker 2, leads by name, and ZETA
    // appears once for each of its two products.
    EXPECT_EQ(coluna(f.rel(makers), u"DFABRICANTE"_s),
              (QStringList{u"ALFA"_s, u"ZETA"_s, u"ZETA"_s}));
    makers.fabricante = 1;
    EXPECT_EQ(coluna(f.rel(makers), u"DESCRICAO"_s), (QStringList{u"FEIJAO 1KG"_s, u"SUCO UVA"_s}));
}
