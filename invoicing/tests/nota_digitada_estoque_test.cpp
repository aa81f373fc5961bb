#include "invoicing/nota_digitada_estoque.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// Product 100 with 5 units in branch 1 (1 reserved) and orders 30 (3 units) and 31 (6 units).
struct EstoqueNota : ::testing::Test {
    FiscalDatabase f;
    void SetUp() override
    {
        f.db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'S' WHERE COD_EMP = 1"_s);
        f.db().exec(u"DELETE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"_s);
        f.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, EST_FISCAL,"
                    " QTD_EMPENHO) VALUES (1, 1, 100, 5, 1)"_s);
        f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                    " (1, 30, 1, '100', 3), (1, 31, 1, '100', 6), (1, 31, 2, '200', 50)"_s);
    }
};

TEST_F(EstoqueNota, TheLinesStockDecidesItsReleaseAndItsColour)
{
    const EstoqueLinhaNota e = LeEstoqueLinhaNota(f.db(), 1, 1, u"100"_s);
    EXPECT_TRUE(e.exigeSaldo);
    EXPECT_DOUBLE_EQ(e.estoqueFiscal, 4);
    EXPECT_TRUE(SaldoItemLiberado(e, 4));
    EXPECT_FALSE(SaldoItemLiberado(e, 4.001));
    EXPECT_FALSE(LinhaSemSaldo(e));

    const EstoqueLinhaNota semEstoque = LeEstoqueLinhaNota(f.db(), 1, 1, u"200"_s);
    EXPECT_DOUBLE_EQ(semEstoque.estoqueFiscal, 0);
    EXPECT_TRUE(LinhaSemSaldo(semEstoque));
    EXPECT_FALSE(SaldoItemLiberado(semEstoque, 1));

    f.db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'N' WHERE COD_EMP = 1"_s);
    const EstoqueLinhaNota livre = LeEstoqueLinhaNota(f.db(), 1, 1, u"200"_s);
    EXPECT_TRUE(SaldoItemLiberado(livre, 1));
    EXPECT_FALSE(LinhaSemSaldo(livre));
}

TEST_F(EstoqueNota, LinkedOrdersAreCheckedForTheInvoicesProductsOnly)
{
    EXPECT_FALSE(PedidosComSaldoNegativo(f.db(), 1, 1, {30}, {u"100"_s}));
    EXPECT_TRUE(PedidosComSaldoNegativo(f.db(), 1, 1, {30, 31}, {u"100"_s}));
    EXPECT_FALSE(PedidosComSaldoNegativo(f.db(), 1, 1, {30}, {u"200"_s}));
    EXPECT_TRUE(PedidosComSaldoNegativo(f.db(), 1, 1, {31}, {u"200"_s}));
    EXPECT_FALSE(PedidosComSaldoNegativo(f.db(), 1, 1, {}, {u"100"_s}));
}

TEST_F(EstoqueNota, TheSavesOrderCheckCountsTheLinkedOrdersAndFillsTheirListFromTheLinks)
{
    NotaDigitada n;
    n.codEmp = 1;
    n.itens.emplace_back();
    n.itens.back().campos.set(u"PRODUTO"_s, u"100"_s);
    for (const int pedido : {30, 31})
        n.pedidos.push_back(RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, pedido));

    // No order in the tree, or a coupon integration that linked none: nothing to check.
    EXPECT_FALSE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 0));
    n.TipoIntegracaoPedido = u"C"_s;
    EXPECT_FALSE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 2));
    EXPECT_TRUE(n.PedidosVinculados.isEmpty());

    n.TipoIntegracaoPedido = u"T"_s;
    EXPECT_TRUE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 2));
    EXPECT_EQ(n.PedidosVinculados, (QList<int>{30, 31}));

    // A list already kept by the import is used as it stands.
    n.PedidosVinculados = {30};
    EXPECT_FALSE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 2));

    // A line keyed by its bar code is checked as its product.
    f.db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '7890000000100' WHERE COD_PROD = 100"_s);
    n.itens.back().campos.set(u"PRODUTO"_s, u"7890000000100"_s);
    n.PedidosVinculados = {31};
    EXPECT_TRUE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 2));

    f.db().exec(u"UPDATE NF_PARAMETROS SET INFFATSLDNEG = 'N' WHERE COD_EMP = 1"_s);
    EXPECT_FALSE(PedidosVinculadosComSaldoNegativo(f.db(), n, 1, 2));
}

} // namespace
