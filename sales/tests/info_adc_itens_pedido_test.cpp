/*
 * Builds an order's cost and margin panel from the items the fixture stores for order 100, copies
 * it to a display dataset, and loads the price lists and quantity bands of one product. The
 * fixture stores the data first and then calls abreItens, after which the tests work from the
 * form's item dataset. Company 2 repeats product 5 with other figures, so a query that mixes
 * companies gives a wrong number.
 */
#include "sales/info_adc_itens_pedido.h"

#include "sales/tests/dialogos_pedido_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Order 100 of 1.180,00: 100 × product 5 (cost 6,5), 20 × product 6 at 8 less 2 (no cost),
// 1 × product 77 (not registered). Company 2 has a product 5 of cost 1.
class InfoAdcItensTest : public tarvo::sales::testing::DialogosPedidoTest {
protected:
    InfoAdcItensTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, UNID) VALUES "
                "(1, 5, 'LEITE', 6.5, 'CX'), (1, 6, 'CAFE', NULL, 'UN'), (2, 5, 'X', 1, 'UN')"_s);
        item(1, 100, 1, 5, 100, 100, -1, "N", 10, 0);
        item(1, 100, 2, 6, 20, 20, -1, "N", 8, 2);
        item(1, 100, 3, 77, 1, 1, -1, "N", 40, 0);
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 1180 WHERE COD_PED = 100"_s);
        abreItens();
    }
};

TEST_F(InfoAdcItensTest, RowsCostsAndMargins)
{
    // Starts on the last item, so that a build which left the dataset on its first row would fail
    // the RecNo check.
    dm->tbPed_item.Last();
    const PainelPrecos p = MontaPainelPrecos(db, 1, dm->tbPed_item, 1180);
    EXPECT_EQ(dm->tbPed_item.RecNo(), 3); // the window's item stays current
    ASSERT_EQ(p.linhas.size(), 3);
    struct Row {
        int item;
        const char *product;
        double sale, cost, margin;
    };
    // The margin is taken on the sale price: (10 − 6.5) / 10 = 35 %. Item 2 sells at 8 − 2 = 6,
    // and with no cost its margin is 100.
    const Row rows[] = {{1, "5", 10, 6.5, 35}, {2, "6", 6, 0, 100}, {3, "77", 40, 0, 100}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.linhas[i].item, rows[i].item);
        EXPECT_EQ(p.linhas[i].produto, QString::fromUtf8(rows[i].product));
        EXPECT_DOUBLE_EQ(p.linhas[i].precoVenda, rows[i].sale);
        EXPECT_DOUBLE_EQ(p.linhas[i].precoCompra, rows[i].cost);
        EXPECT_DOUBLE_EQ(p.linhas[i].margem, rows[i].margin);
    }
    // Only item 1 has a cost: 100 × 6.5 = 650. The margin 530 / 1180 = 44.915 % is expected
    // rounded to two places.
    EXPECT_DOUBLE_EQ(p.custoTotal, 650);
    EXPECT_DOUBLE_EQ(p.margemPedido, 44.92); // (1180 − 650) / 1180

    db::Dataset cds;
    PreencheCdsPrecosCompra(cds, p);
    ASSERT_EQ(cds.RecordCount(), 3);
    // The display texts use a decimal comma, with two places for the sale price and four for cost
    // and margin.
    EXPECT_EQ(cds.FieldByName(u"PRECO_VENDA"_s).AsString(), u"10,00"_s);
    EXPECT_EQ(cds.FieldByName(u"PRECO_COMPRA"_s).AsString(), u"6,5000"_s);
    EXPECT_EQ(cds.FieldByName(u"MARGEM_LUCRO"_s).AsString(), u"35,0000"_s);
    EXPECT_EQ(cds.FieldByName(u"MARGEM_LUCRO"_s).DisplayLabel(), u"Margem Lucro (%)"_s);
}

TEST_F(InfoAdcItensTest, CostIsZeroWhenMissingOrUnreadable)
{
    EXPECT_DOUBLE_EQ(RetornaCustoProdutoPainel(db, 1, u"5"_s), 6.5);
    EXPECT_DOUBLE_EQ(RetornaCustoProdutoPainel(db, 2, u"5"_s), 1);
    EXPECT_DOUBLE_EQ(RetornaCustoProdutoPainel(db, 1, u"6"_s), 0);
    EXPECT_DOUBLE_EQ(RetornaCustoProdutoPainel(db, 1, u"77"_s), 0);
    // A code that is not a number must give zero cost, not an error.
    EXPECT_DOUBLE_EQ(RetornaCustoProdutoPainel(db, 1, u"A-001"_s), 0);
}

TEST_F(InfoAdcItensTest, PriceListsAndQuantityBandsOfAProduct)
{
    // List B is stored before list A, so the expected A, B order has to come from the loading.
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO) VALUES "
            "(1, 'B', 'ATACADO', 'ATAC'), (1, 'A', 'VAREJO', 'VAR'), (2, 'A', 'OUTRA', 'OUT')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
            "VALUES (1, 'B', 5, 9.5, 'S'), (1, 'A', 5, 10, 'S'), (1, 'A', 6, 3, 'S'), "
            "(2, 'A', 5, 1, 'S')"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
            "QTD_MAX, PERC_DESCONTO) VALUES (1, 1, 'A', 5, 10, 49.999, 2), "
            "(2, 1, 'A', 5, 50, 999, 5), (3, 1, 'B', 5, 1, 9, 1)"_s);
    db::Dataset listas(db), faixas(db);
    CarregaListasPrecoProduto(listas, 1, 5);
    QStringList got;
    for (listas.First(); !listas.Eof(); listas.Next())
        got << listas.FieldByName(u"COD_LSTPRC"_s).AsString() + u"/"_s +
                   listas.FieldByName(u"ABREVIACAO"_s).AsString();
    EXPECT_EQ(got, (QStringList{u"A/VAR"_s, u"B/ATAC"_s}));

    CarregaPromocoesQuantidade(faixas, 1, u"A"_s, 5);
    ASSERT_EQ(faixas.RecordCount(), 2);
    // The band from 10 units comes before the one from 50, and the unit comes from the product's
    // own row.
    EXPECT_DOUBLE_EQ(faixas.FieldByName(u"PERC_DESCONTO"_s).AsFloat(), 2);
    EXPECT_EQ(faixas.FieldByName(u"UNID"_s).AsString(), u"CX"_s);
}

} // namespace
