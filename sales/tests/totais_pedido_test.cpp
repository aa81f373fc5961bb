/*
 * Checks how the totals of a sales order are worked out, first on plain structs and then on a
 * seeded test database. The struct tests build rows with item(), set the rules in
 * RegrasTotaisPedido and hand in lookups from Consultas, so discounts, freight shares, commissions
 * and costs are computed without a database. The fixture tests seed one order, open it through
 * Tdm_venda with abre(), run RecalculaValoresPedido and read the results from the open datasets. A
 * test that changes the seeded rows does so before abre(), so that the opened datasets see the
 * change.
 */
#include "sales/totais_pedido.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// The list price starts equal to the unit price, and VR_TOTAL is gross: quantity times unit price
// rounded to cents, with the discount left out. item(3, 3, 10, 1) therefore has a total of 30
// although its net value is 27. Tests that need another list price or a former total overwrite the
// field afterwards.
ItemPedido item(int product, double qtd, double unit, double discount = 0,
                const char *cancelled = "N")
{
    ItemPedido i;
    i.COD_PROD = product;
    i.QTD = qtd;
    i.VR_UNIT = unit;
    i.VR_VENDA_ORIG = unit;
    i.DESCONTO = discount;
    i.VR_TOTAL = ArredondaValor(unit * qtd, 2);
    i.CANCELADO = QString::fromLatin1(cancelled);
    return i;
}

TEST(AtualizaTotalItem, TotalAndRunningOrderValue)
{
    // formerTotal and order are the state before the save, and the order value moves by the
    // difference: 80,00 - 50,00 + 60,00 = 90,00. A cancelled item counts as zero, so 100,00 -
    // 48,00 leaves 52,00. In the last case 17,83 x 33 gives 588,39, where the unrounded price
    // would give 588,44.
    const struct {
        const char *name;
        double unit, qtd, formerTotal, order;
        const char *cancelled;
        double qtdAfter, total, orderAfter;
    } cases[] = {
        {"new item 2,50 x 3", 2.50, 3, 0, 0, "N", 3, 7.50, 7.50},
        {"re-saved 50,00 as 60,00", 60.00, 1, 50.00, 80.00, "N", 1, 60.00, 90.00},
        {"cancelled item", 12.00, 4, 48.00, 100.00, "S", 0, 0, 52.00},
        {"rounded half away from zero", 0.125, 1, 0, 0.10, "N", 1, 0.13, 0.23},
        {"to the cent over many saves", 0.10, 3, 0.30, 0.30, "N", 3, 0.30, 0.30},
        // The row keeps 17,83: the total is worked out from it, as the invoice works it out.
        {"a price of five decimals", 17.83159, 33, 0, 0, "N", 33, 588.39, 588.39},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ItemPedido i = item(1, c.qtd, c.unit, 0, c.cancelled);
        // item() has already filled in the total of the new values. The former total must replace
        // it, because that is the amount the call takes off the order value.
        i.VR_TOTAL = c.formerTotal;
        double order = c.order;
        AtualizaTotalItem(i, order);
        EXPECT_DOUBLE_EQ(i.QTD, c.qtdAfter);
        EXPECT_DOUBLE_EQ(i.VR_TOTAL, c.total);
        EXPECT_DOUBLE_EQ(order, c.orderAfter);
        // The unit price itself must come back in cents, so 0,125 turns into 0,13 on the item.
        EXPECT_DOUBLE_EQ(i.VR_UNIT, ArredondaValor(c.unit, 2));
    }
    // Re-saving an item again and again never drifts the order value.
    ItemPedido i = item(1, 3, 0.10);
    double order = 0;
    // With the 0,30 from item() still in place, the first save would take it off an order that
    // never contained it, and the loop would end at 0 instead of 0,30.
    i.VR_TOTAL = 0;
    for (int k = 0; k < 1000; ++k)
        AtualizaTotalItem(i, order);
    EXPECT_DOUBLE_EQ(order, 0.30);
}

TEST(FreteItem, ShareOfTheOrderFreight)
{
    CabecalhoTotaisPedido pedido;
    pedido.VLR_FRETE = 100;
    pedido.VR_PEDIDO = 100;
    // The expected shares fit a ratio of net item value to order value rounded to four decimals
    // and then multiplied by the freight: 27 / 97 = 0,2784, times 100 is 27,84. The item's net is
    // 3 x (10 - 1), so the gross total in VR_TOTAL is not what counts here.
    const struct {
        const char *name;
        ItemPedido item;
        double orderValue, freight;
        const char *flagEc;
        double share;
    } cases[] = {
        {"item of 30", item(1, 3, 10), 100, 100, "N", 30},
        {"item of 70", item(2, 7, 10), 100, 100, "N", 70},
        {"discount counts: 27 of 97", item(3, 3, 10, 1), 97, 100, "N", 27.84},
        {"order worth 0", item(1, 3, 10), 0, 100, "N", 0},
        {"cancelled item", item(1, 3, 10, 0, "S"), 100, 100, "N", 0},
        {"no freight: share left as it was", item(1, 3, 10), 100, 0, "N", 5},
        {"e-commerce order: left as it was", item(1, 3, 10), 100, 100, "S", 5},
    };
    // Taken by value because the table is const and the item is changed below.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The 5 is a marker that no calculated share in the table equals. Getting it back proves
        // that the item's own share was passed through, while 0 proves that a share was worked out
        // or denied.
        c.item.VLR_FRETE_PROD = 5;
        pedido.VR_PEDIDO = c.orderValue;
        pedido.VLR_FRETE = c.freight;
        pedido.FLAG_EC = QString::fromLatin1(c.flagEc);
        EXPECT_DOUBLE_EQ(FreteItem(pedido, c.item), c.share);
    }
}

// Lookups answering from fixed tables: discount bands by percentage, bonus products and costs.
struct Consultas {
    // The lookup needs an exact match on a double, so the percentage must arrive as precisely 10.0
    // or 5.0. One that is off in its last digit finds no band.
    std::map<double, double> faixas; // discount percentage -> band percentage
    QList<int> bonificados;
    std::map<int, double> custos;
    // Keeps the percentages in the order they were asked for, so a test can tell a band that was
    // never looked up from one that was looked up and not found.
    QList<double> percentuaisPedidos;

    // The lambdas capture this, so the Consultas object must stay alive and in place for as long
    // as the returned lookups are used. The tests keep it in a local variable and pass consultas()
    // straight into the call.
    ConsultasTotaisPedido operator()()
    {
        ConsultasTotaisPedido c;
        c.faixaDesconto = [this](double p) -> std::optional<double> {
            // Recorded before the search, so that misses are noted as well as hits.
            percentuaisPedidos.append(p);
            const auto it = faixas.find(p);
            if (it == faixas.end())
                return std::nullopt;
            return it->second;
        };
        c.itemBonificado = [this](int produto) { return bonificados.contains(produto); };
        // An empty answer is different from a cost of 0: it means there is no cost to apply, and
        // the item keeps the one it has.
        c.custoProduto = [this](int produto) -> std::optional<double> {
            const auto it = custos.find(produto);
            if (it == custos.end())
                return std::nullopt;
            return it->second;
        };
        return c;
    }
};

// The shares of the header's freight add up to it, the last item with a share taking what the
// others' rounding left.
TEST(FretesItens, TheSharesAddUpToTheOrderFreight)
{
    struct Case {
        const char *name;
        double freight;
        QList<ItemPedido> items;
        const char *flagEc;
        std::vector<double> shares;
    };
    QList<ItemPedido> nine;
    for (int p = 1; p <= 9; ++p)
        nine << item(p, 1, 10);
    // Each ratio is 10 / 90 = 0,1111 at four decimals, and times 100,01 that is 11,1111. Eight
    // such shares make 88,8888, so the ninth must take 11,1212 to reach the freight.
    std::vector<double> nineShares(8, 11.1111);
    nineShares.push_back(11.1212);
    // Where the last item is cancelled, the third one closes the sum: 10 - 2 x 3,333 = 3,334. The
    // cancelled item still has an entry of 0, so the shares line up with the items by position.
    const Case cases[] = {
        {"100,01 over nine items of 10,00", 100.01, nine, "N", nineShares},
        {"100 over 30 and 70", 100, {item(1, 3, 10), item(2, 7, 10)}, "N", {30, 70}},
        {"a cancelled last item: the one before takes the rest", 10,
         {item(1, 1, 10), item(2, 1, 10), item(3, 1, 10), item(4, 1, 10, 0, "S")}, "N",
         {3.333, 3.333, 3.334, 0}},
        {"no freight: the items' own shares", 0, {item(1, 3, 10), item(2, 7, 10)}, "N", {5, 5}},
        {"e-commerce order: the items' own shares", 100, {item(1, 3, 10), item(2, 7, 10)}, "S",
         {5, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CabecalhoTotaisPedido pedido;
        pedido.VLR_FRETE = c.freight;
        pedido.FLAG_EC = QString::fromLatin1(c.flagEc);
        QList<ItemPedido> items = c.items;
        for (ItemPedido &i : items) {
            i.VLR_FRETE_PROD = 5;
            // The order value has to cover exactly the items that share the freight, or the ratios
            // would not add up to one. These items carry no discount, so the gross VR_TOTAL can
            // stand for the net value.
            if (i.CANCELADO == u"N"_s)
                pedido.VR_PEDIDO += i.VR_TOTAL;
        }
        const std::vector<double> shares = FretesItens(pedido, items);
        // Must be fatal, since the loop below indexes the expected shares by the size of the
        // returned ones.
        ASSERT_EQ(shares.size(), c.shares.size());
        for (std::size_t k = 0; k < shares.size(); ++k)
            EXPECT_DOUBLE_EQ(shares[k], c.shares[k]) << "item " << k + 1;
    }
}

TEST(RecalculaTotaisPedido, DiscountOfTheOrder)
{
    // On a finalised order the factor replaces the item's discount with unit price x factor,
    // rounded to the given decimals: 12,345 x 0,0333 = 0,4111, which is 0,41 at two. Without a
    // factor the old 0,50 survives only if at least one of the three other fields is non-zero. An
    // open order ignores the factor.
    const struct {
        const char *name;
        const char *situacao;
        double fator;
        int casas;
        double descontoCliente, intDual, refConv;
        double discount;
    } cases[] = {
        // Unit 12,345 with an item discount of 0,50.
        {"finalised, 10 %: unit x 0,1 at 4 decimals", "F", 0.1, 4, 0, 0, 0, 1.2345},
        {"contract of 2 decimals rounds to cents", "F", 0.0333, 2, 0, 0, 0, 0.41},
        {"open order keeps its discounts", "A", 0.1, 4, 0, 0, 0, 0.50},
        {"finalised without factor drops it", "F", 0, 4, 0, 0, 0, 0},
        {"the customer's discount explains it", "F", 0, 4, 2, 0, 0, 0.50},
        {"the dual-integration discount explains it", "F", 0, 4, 0, 5, 0, 0.50},
        {"a reference conversion price explains it", "F", 0, 4, 0, 0, 11, 0.50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CabecalhoTotaisPedido pedido;
        pedido.SITUACAO = QString::fromLatin1(c.situacao);
        QList<ItemPedido> itens{item(1, 2, 12.345, 0.50), item(2, 1, 12.345, 0.50, "S")};
        for (ItemPedido &i : itens) {
            i.PERC_DESCONTO_INTDUAL = c.intDual;
            i.VR_UNIT_REF_CONV = c.refConv;
        }
        RegrasTotaisPedido regras;
        regras.fatorDesconto = c.fator;
        regras.casasDesconto = c.casas;
        regras.descontoCliente = c.descontoCliente;
        Consultas consultas;
        RecalculaTotaisPedido(pedido, itens, regras, consultas());
        // A cancelled item takes the discount too, but counts for nothing.
        EXPECT_DOUBLE_EQ(itens[0].DESCONTO, c.discount);
        EXPECT_DOUBLE_EQ(itens[1].DESCONTO, c.discount);
        // The totals keep four decimals, not cents. With 10 % on two units the discount is 2 x
        // 1,2345 = 2,469 and the order is worth 24,69 - 2,469 = 22,221.
        EXPECT_DOUBLE_EQ(pedido.VR_DESC, ArredondaValor(c.discount * 2, 4));
        EXPECT_DOUBLE_EQ(pedido.VR_PEDIDO, ArredondaValor(24.69 - c.discount * 2, 4));
    }
}

TEST(RecalculaTotaisPedido, CommissionRules)
{
    // The cases fix an order of precedence. With its flag on, the per-product amount is paid per
    // unit, 4 x 0,25 = 1,00, even if COMISSAO is set. Otherwise a non-zero COMISSAO applies to the
    // net value, 2 % of 4 x (10 - 1) = 0,72. The discount band is consulted only when COMISSAO is
    // zero, and 3 % of the same 36 gives 1,08.
    struct Case {
        const char *name;
        bool porProduto, porDesconto;
        // Chooses what the discount percentage is measured on. With 0 it is the item discount over
        // the unit price, 1 / 10 = 10 %. With 1 it is how far the unit price lies below the list
        // price, (20 - 19) / 20 = 5 %, which pays 2 % of 4 x 19 = 1,52.
        int tipoDesconto;
        double comissao, difProduto, difDesconto, vendaOrig, unit, discount;
        bool bonificado;
        double expectedDifDesconto, commission, askedPercent; // -1: no band asked
    };
    // 4 units; the band table pays 3 % for a 10 % discount and 2 % for 5 %.
    const Case cases[] = {
        {"per-product amount", true, true, 0, 1, 0.25, 7, 10, 10, 0, false, 7, 1.00, -1},
        {"ordinary commission", false, true, 0, 2, 0.25, 7, 10, 10, 1, false, 7, 0.72, -1},
        {"band off", true, false, 0, 2, 0, 7, 10, 10, 1, false, 7, 0.72, -1},
        {"discount band of the unit discount", false, true, 0, 0, 0, 7, 10, 10, 1, false, 3, 1.08,
         10},
        {"discount band over the list price", false, true, 1, 0, 0, 7, 20, 19, 0, false, 2, 1.52,
         5},
        {"bonus item: no band, its ordinary commission", false, true, 0, 0, 0, 7, 10, 10, 1, true,
         0, 0, 10},
        {"no band for the discount", false, true, 0, 0, 0, 7, 10, 10, 0.7, false, 0, 0, 7.0},
        // Zero prices are allowed: the percentage over a zero base is 0, never a division.
        {"zero list price", false, true, 1, 0, 0, 7, 0, 0, 0, false, 0, 0, 0},
        {"zero unit price", false, true, 0, 0, 0, 7, 0, 0, 0.5, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CabecalhoTotaisPedido pedido;
        pedido.SITUACAO = u"A"_s;
        ItemPedido i = item(9, 4, c.unit, c.discount);
        i.VR_VENDA_ORIG = c.vendaOrig;
        i.COMISSAO = c.comissao;
        i.COMISSAODIFVDRPRD = c.difProduto;
        // Starts at 7, a rate that no band holds. It stays 7 when the band is not consulted and
        // becomes 0 when no band matches or the item is a bonus, so a stale rate cannot be
        // mistaken for a new one.
        i.COMISSAODIFVDRDESC = c.difDesconto;
        QList<ItemPedido> itens{i};
        RegrasTotaisPedido regras;
        regras.comissaoProduto = c.porProduto;
        regras.comissaoDesconto = c.porDesconto;
        regras.tipoDescontoComissao = c.tipoDesconto;
        regras.tipoBonificacao = 1;
        Consultas consultas;
        consultas.faixas = {{10.0, 3.0}, {5.0, 2.0}};
        if (c.bonificado)
            consultas.bonificados = {9};
        RecalculaTotaisPedido(pedido, itens, regras, consultas());
        EXPECT_DOUBLE_EQ(itens[0].COMISSAODIFVDRDESC, c.expectedDifDesconto);
        EXPECT_DOUBLE_EQ(pedido.VR_COMISSAO, c.commission);
        // Comparing the whole list also proves that the band is asked for just once. The bonus
        // item does ask with its 10 %, and the rate found is then not kept.
        if (c.askedPercent < 0)
            EXPECT_TRUE(consultas.percentuaisPedidos.isEmpty());
        else
            EXPECT_EQ(consultas.percentuaisPedidos, QList<double>{c.askedPercent});
    }
}

TEST(RecalculaTotaisPedido, CostsAndCancelledItems)
{
    CabecalhoTotaisPedido pedido;
    pedido.SITUACAO = u"A"_s;
    pedido.VR_PEDIDO = 999; // former totals never leak into the new ones
    pedido.VR_COMISSAO = 999;
    ItemPedido a = item(1, 3, 10);
    a.VR_CUSTO = 6;
    a.COMISSAO = 1;
    ItemPedido b = item(2, 2, 5.5);
    b.VR_CUSTO = 4;
    // The cancelled item has large figures, and its product has a cost of 90 in the table, so any
    // leak into the totals or any refresh of its cost would show at once.
    ItemPedido c = item(3, 10, 100, 0, "S");
    c.VR_CUSTO = 80;
    c.COMISSAO = 50;
    QList<ItemPedido> itens{a, b, c};
    RegrasTotaisPedido regras;
    regras.flagCusto = 1;
    Consultas consultas;
    consultas.custos = {{1, 7.25}, {3, 90}}; // product 2 is missing: its cost stays
    RecalculaTotaisPedido(pedido, itens, regras, consultas());
    EXPECT_DOUBLE_EQ(itens[0].VR_CUSTO, 7.25);
    EXPECT_DOUBLE_EQ(itens[1].VR_CUSTO, 4);
    EXPECT_DOUBLE_EQ(itens[2].VR_CUSTO, 80); // cancelled: untouched
    // Only the two live items count: 3 x 10 + 2 x 5,50 = 41 for the order, and 3 x 7,25 + 2 x 4 =
    // 29,75 for the cost, with the refreshed cost of product 1 and the kept cost of product 2. The
    // commission is 1 % of 30.
    EXPECT_DOUBLE_EQ(pedido.VR_PEDIDO, 41);
    EXPECT_DOUBLE_EQ(pedido.VR_CUSTO, 29.75);
    EXPECT_DOUBLE_EQ(pedido.VR_COMISSAO, 0.30);
    EXPECT_DOUBLE_EQ(pedido.VR_DESC, 0);
}

TEST(TotaisGravacaoPedido, SaveTimeTotals)
{
    ItemPedido a = item(1, 3, 10.555, 0.5); // net R(3 x 10,055) = 30,17
    a.VR_CUSTO = 3.333;                     // R(9,999) = 10,00
    a.COMISSAO = 2.5;                       // R(2,5 x 3 x 10,055 / 100) = 0,75
    ItemPedido b = item(2, 2, 10);
    b.COMISSAODIFVDRPRD = 0.125; // R(0,25) = 0,25
    ItemPedido c = item(3, 4, 5, 0.25);
    c.COMISSAODIFVDRDESC = 3; // 3 / 100 x 4 x 4,75 = 0,57
    ItemPedido d = item(4, 9, 9, 1, "S");
    d.COMISSAO = 50;
    // No lookups are handed in here, so the costs and commission rates already on the items are
    // used as they stand.
    const QList<ItemPedido> itens{a, b, c, d};
    RegrasTotaisPedido regras;
    regras.comissaoProduto = true;
    regras.comissaoDesconto = true;

    // The net values are 30,17 + 20,00 + 19,00 = 69,17 and the discounts 3 x 0,50 + 4 x 0,25 =
    // 2,50. The commission takes a different source for each item, a percentage, an amount per
    // unit and a band rate, and they sum to 1,57. The cancelled fourth item adds nothing to any of
    // them.
    TotaisPedido t = TotaisGravacaoPedido(itens, regras, true);
    EXPECT_DOUBLE_EQ(t.valor, 69.17);
    EXPECT_DOUBLE_EQ(t.custo, 10.00);
    EXPECT_DOUBLE_EQ(t.desconto, 2.5);
    EXPECT_DOUBLE_EQ(t.comissao, 1.57);

    // A movement type that is no sale writes no commission.
    t = TotaisGravacaoPedido(itens, regras, false);
    EXPECT_DOUBLE_EQ(t.comissao, 0);
    EXPECT_DOUBLE_EQ(t.valor, 69.17);

    // The freight of a B2B order closes the order value.
    t = TotaisGravacaoPedido(itens, regras, true, 12.5);
    EXPECT_DOUBLE_EQ(t.valor, 81.67);
}

// The commission is the order's commission rounded once: 555,67 at 1,5 % is 8,34, though each
// item's own (1,50495 and 6,8301) would round to 8,33 together.
TEST(TotaisGravacaoPedido, TheCommissionIsRoundedAsAWhole)
{
    ItemPedido a = item(1, 1, 100.33);
    ItemPedido b = item(2, 1, 455.34);
    a.COMISSAO = b.COMISSAO = 1.5;
    // Before rounding the commission is 8,33505, just over the half cent, which is why rounding
    // once gives 8,34 while 1,50 + 6,83 would stop at 8,33.
    const TotaisPedido t = TotaisGravacaoPedido({a, b}, RegrasTotaisPedido(), true);
    EXPECT_DOUBLE_EQ(t.valor, 555.67);
    EXPECT_DOUBLE_EQ(t.comissao, 8.34);
}

TEST(MensagemTotaisPedido, TextOfTheOrderTotals)
{
    ResumoTotaisPedido r;
    // VR_PEDIDO is already net of the discount, so the gross line adds it back: 1.234,50 + 10,00 =
    // 1.244,50.
    r.VR_PEDIDO = 1234.5;
    r.VR_DESC = 10;
    r.pesoLiquido = 15.5;
    r.pesoBruto = 16.25;
    r.pesoCubado = 0;
    // The whole text is compared, including the uneven padding of the labels and the lone carriage
    // return between lines. The lines for taxes and returns are absent here and appear only in the
    // second text.
    EXPECT_EQ(MensagemTotaisPedido(r), u"******* Totais do Pedido *******\r"
                                       "Total Bruto   :        1.244,50\r"
                                       "Desconto      :           10,00\r"
                                       "Total Líquido :        1.234,50\r"
                                       "**** Pesos Totais do Pedido ****\r"
                                       "Peso Liq.       :           15,50\r"
                                       "Peso Bruto    :           16,25\r"
                                       "Peso Cubado:            0,00"_s);

    r.exibeTributos = true;
    r.tributos = 45.9;
    // Returns come in as a negative amount and are added: 1.234,50 + 45,90 - 100,00 = 1.180,40.
    // The gross line does not move, since it contains neither taxes nor returns.
    r.devolucoes = -100;
    EXPECT_EQ(MensagemTotaisPedido(r), u"******* Totais do Pedido *******\r"
                                       "Total Bruto   :        1.244,50\r"
                                       "Total Tributos:           45,90\r"
                                       "Desconto      :           10,00\r"
                                       "Devolução     :         -100,00\r"
                                       "Total Líquido :        1.180,40\r"
                                       "**** Pesos Totais do Pedido ****\r"
                                       "Peso Liq.       :           15,50\r"
                                       "Peso Bruto    :           16,25\r"
                                       "Peso Cubado:            0,00"_s);
}

// Company 1, order 100 of customer 7 (legal person, CNPJ 12345678000190) by seller 3 on
// 18/12/2026, movement type 1 (a sale), condition 10. Items: 1) product 1, 2 x 12,35 with an
// item discount of 0,50; 2) product 2, 3 x 10,00; 3) product 3 cancelled.
class RecalculaValoresPedidoTest : public ::testing::Test {
protected:
    // Must be declared before db and dm: db refers into it, and members are destroyed in reverse
    // order, so the database outlives what uses it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerSalesSchema,
                                    pricing::registerPricingSchema,
                                    commissions::registerCommissionsSchema}};
    db::Database &db = t.db();
    std::unique_ptr<Tdm_venda> dm;

    RecalculaValoresPedidoTest()
    {
        // The application context is shared by the whole process, so it is cleared before company
        // 1 is set and again in the destructor. Otherwise one test's company could reach the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // A fixed clock keeps results from depending on the day the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, CNPJ, DESCONTO)"
                " VALUES (1, 7, 'J', '12345678000190', 0)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA)"
                " VALUES (1, 1, 'VENDA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '28 DIAS')"_s);
        // With the discount band switched on and FLAG_CUSTO at 1, a recalculation renews both the
        // band rate and the cost of the live items, which the tests below rely on.
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRPRO, HAB_NEGOCCMS_VDRDESC,"
                " TIPO_DESC_NEGOCCMS_VDRDESC, HAB_TIPO_BONIFICACAO, FLAG_CUSTO)"
                " VALUES ('N', 'S', 0, 1, 1)"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESC_COMISSAO) VALUES (1, 0)"_s);
        // Product 2 has a null purchase price to exercise that path, and product 3 exists only
        // under company 2, so its 99 must never turn up in this order.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA) VALUES"
                " (1, 1, 'ARROZ', 8), (1, 2, 'FEIJAO', NULL), (2, 3, 'OUTRA', 99)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND, COD_PAGTO,"
                " TIPO_MOVTO, SITUACAO, DATA, PERC_DESC_TOTAL, TIPO_PERC_DESC_TOTAL)"
                " VALUES (1, 100, 7, 3, 10, 1, 'A', ?, 0, 0)"_s,
                {QDateTime(QDate(2026, 12, 18), QTime(9, 0))});
        // Item 1 has no ordinary commission, so it depends on the band, and its stored rate of 4
        // matches neither band, which makes a rate that was not renewed visible. The stored costs
        // 5 and 6 likewise differ from the purchase prices that replace them.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                " VR_VENDA_ORIG, DESCONTO, VR_TOTAL, VR_CUSTO, COMISSAO, COMISSAODIFVDRDESC,"
                " CANCELADO) VALUES (1, 100, 1, '1', 2, 12.35, 12.35, 0.5, 24.70, 5, 0, 4, 'N'),"
                " (1, 100, 2, '2', 3, 10, 10, 0, 30, 6, 1, 0, 'N'),"
                " (1, 100, 3, '3', 1, 50, 50, 0, 50, 40, 0, 0, 'S')"_s);
        // Seller 3: a discount up to 5 % pays 2 %, from 5,01 to 20 % pays 3 %.
        db.exec(u"INSERT INTO VD_COMISSAO_VENDDESC (COD_EMP, COD_COM, COD_VEND, DT_VIG_INI,"
                " DT_VIG_FIM) VALUES (1, 1, 3, ?, ?)"_s,
                {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
        // These rows belong to the header above through company, commission code and seller. The
        // header is valid for the whole of 2026, so it covers the order's date.
        db.exec(
            u"INSERT INTO VD_COMISSAO_VENDDESC_ITEM (COD_EMP, COD_COM, COD_VEND, COD_COM_IT,"
            " VR_INI, VR_FIM, PERC_COM) VALUES (1, 1, 3, 1, 0, 5, 2), (1, 1, 3, 2, 5.01, 20, 3)"_s);
        dm = std::make_unique<Tdm_venda>(db);
    }
    ~RecalculaValoresPedidoTest() override
    {
        // Members are destroyed only after this body ends, so dm is released by hand to have it
        // gone before the context is cleared.
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    // Closes the items before the header and reopens them in the opposite order, with the key set
    // while the header is closed. It can be called repeatedly, as the loop over finalised orders
    // does after changing the tables.
    void abre()
    {
        dm->tbPed_item.Close();
        dm->tbPedido.Close();
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(100);
        dm->tbPedido.Open();
        dm->tbPed_item.Open();
        // The count includes the cancelled item. A failure here returns from this helper only, and
        // the calling test carries on.
        ASSERT_EQ(dm->tbPed_item.RecordCount(), 3);
    }
    // Finds the row by its ITEM number, whatever the current record is. A null field reads as 0.
    // Inside the fixture's tests this name hides the free function item() that builds structs.
    double item(int n, const char *field)
    {
        return dm->tbPed_item.Lookup(u"ITEM"_s, {n}, QString::fromLatin1(field)).toDouble();
    }
    double header(const char *field)
    {
        return dm->tbPedido.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
};

TEST_F(RecalculaValoresPedidoTest, OpenOrderKeepsDiscountsAndSumsTotals)
{
    abre();
    // The record position and the tag are set to recognisable values so that the end of the test
    // can prove the recalculation, which walks the items, puts both back.
    dm->tbPed_item.SetRecNo(2);
    dm->tbPed_item.SetTag(15);
    RecalculaValoresPedido(*dm);

    EXPECT_DOUBLE_EQ(item(1, "DESCONTO"), 0.5);
    // Item 1: 0,50 of 12,35 is 4,05 %: band 1 pays 2 % of 2 x 11,85 = 23,70.
    EXPECT_DOUBLE_EQ(item(1, "COMISSAODIFVDRDESC"), 2);
    EXPECT_DOUBLE_EQ(item(1, "VR_CUSTO"), 8); // FLAG_CUSTO 1: the purchase price
    EXPECT_DOUBLE_EQ(item(2, "VR_CUSTO"), 0); // a null purchase price counts as 0
    EXPECT_DOUBLE_EQ(item(3, "VR_CUSTO"), 40);
    // Item 1 is worth 24,70 - 2 x 0,50 = 23,70 and item 2 is worth 30,00, together 53,70. The cost
    // is 2 x 8 + 3 x 0 = 16.
    EXPECT_DOUBLE_EQ(header("VR_PEDIDO"), 53.70);
    EXPECT_DOUBLE_EQ(header("VR_DESC"), 1);
    EXPECT_DOUBLE_EQ(header("VR_CUSTO"), 16);
    // 2 % of 23,70 + 1 % of 30,00 = 0,474 + 0,30.
    EXPECT_DOUBLE_EQ(header("VR_COMISSAO"), 0.77);

    // The new totals are left pending in the header, which stays in edit mode, so saving them is
    // up to the caller.
    EXPECT_EQ(dm->tbPedido.State(), db::DatasetState::Edit);
    EXPECT_EQ(dm->tbPed_item.RecNo(), 2);
    EXPECT_EQ(dm->tbPed_item.Tag(), 15);
}

TEST_F(RecalculaValoresPedidoTest, FinalisedOrderTakesTheOrderDiscount)
{
    // A tipo of 0 with a percentage gives the factor, 10 / 100 = 0,1. In the other cases the
    // contract supplies it, but only when the movement type is a sale: 12,35 x 0,0333 = 0,41 and
    // 10 x 0,0333 = 0,33 at two decimals. With neither source the factor is zero and item 1 loses
    // its 0,50.
    const struct {
        const char *name;
        double perc;
        int tipo;
        bool contract;
        const char *habVenda;
        double discount1, discount2;
    } cases[] = {
        {"10 % of the order: unit x 0,1", 10, 0, true, "S", 1.235, 1},
        {"contract of 3,33 % at 2 decimals", 0, 0, true, "S", 0.41, 0.33},
        {"a percentage of another kind: the contract", 10, 1, true, "S", 0.41, 0.33},
        {"no sale, no contract: discounts dropped", 0, 0, true, "N", 0, 0},
        {"no factor: unexplained discounts dropped", 0, 0, false, "S", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each starts by removing the previous contract and then
        // sets the movement type and header again. No case depends on which one ran before it.
        db.exec(u"DELETE FROM VD_CONTRATOCOMERCIAL"_s);
        if (c.contract)
            db.exec(
                u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ,"
                " CNPJ_BASE, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
                " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS) VALUES (1, 1, 'B', '12345678',"
                " 3.33, ?, ?, '2', 2)"_s,
                {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
        db.exec(u"UPDATE VD_TIPOMOVTO SET HAB_VENDA = ?"_s, {QString::fromLatin1(c.habVenda)});
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F', PERC_DESC_TOTAL = ?,"
                " TIPO_PERC_DESC_TOTAL = ?"_s,
                {c.perc, c.tipo});
        abre();
        RecalculaValoresPedido(*dm);
        EXPECT_DOUBLE_EQ(item(1, "DESCONTO"), c.discount1);
        EXPECT_DOUBLE_EQ(item(2, "DESCONTO"), c.discount2);
        EXPECT_DOUBLE_EQ(header("VR_DESC"), ArredondaValor(c.discount1 * 2 + c.discount2 * 3, 2));
    }
}

TEST_F(RecalculaValoresPedidoTest, BonusItemLosesTheDiscountBand)
{
    // Order 200 is the bonus order of order 100. Its items carry the number 200, so product 1 is
    // recognised as a bonus in order 100 only through this link.
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES"
            " (1, 200, 100)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_BONIF (COD_EMP, COD_PED, COD_PROD) VALUES (1, 200, 1)"_s);
    db.exec(u"UPDATE PV_PED_ITEM SET COMISSAO = 0 WHERE ITEM = 1"_s);
    abre();
    RecalculaValoresPedido(*dm);
    // The seeded rate was 4, so 0 shows that it was cleared and not merely left alone.
    EXPECT_DOUBLE_EQ(item(1, "COMISSAODIFVDRDESC"), 0);
    // Only item 2's ordinary 1 % remains.
    EXPECT_DOUBLE_EQ(header("VR_COMISSAO"), 0.30);
}

TEST_F(RecalculaValoresPedidoTest, TaxesOfTheOrder)
{
    // Only the first two rows belong to company 1 and order 100: 1,50 + 2,25 + 3,00 = 6,75, with
    // the null IPI counting as 0. The others share either the company or the order number, but not
    // both, and would show if one part of the key were ignored.
    db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_IPI, VR_ICMS_ST) VALUES"
            " (1, 100, 1, 1.5, 2.25), (1, 100, 2, NULL, 3), (1, 101, 1, 50, 50),"
            " (2, 100, 1, 70, 70)"_s);
    EXPECT_DOUBLE_EQ(TributosPedido(db, 1, 100), 6.75);
    // An order without tax rows gives 0, although a sum over no rows is null in SQL.
    EXPECT_DOUBLE_EQ(TributosPedido(db, 1, 102), 0);
}

} // namespace
