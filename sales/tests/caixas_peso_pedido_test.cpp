/*
 * Checks how an order item's boxes are numbered, weighed and validated. Most tests work in memory:
 * they build a box list, then compare its numbers and its summed weight. The finalisation test
 * passes items, a parameter and a product lookup to one validation call and inspects the boxes it
 * generated as well as its verdict. The last test reads the same product data from a database
 * through its fixture.
 */
#include "sales/caixas_peso_pedido.h"

#include "pedido_fixture.h"

#include <map>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Keeps list order, so comparing the result catches a gap, a duplicate and a misplaced box at
// once.
QList<int> numeros(const QList<CaixaItemPedido> &caixas)
{
    QList<int> n;
    for (const CaixaItemPedido &c : caixas)
        n << c.NUM_CAIXA;
    return n;
}

TEST(CaixasPesoPedido, WeighedBoxesAreNumberedAndSumToTheQuantity)
{
    struct Case {
        QList<double> pesos;
        double qtd;
    };
    // The third case is inexact in binary: 0.1 + 0.2 + 0.3 gives 0.6000000000000001, so the total
    // is compared with EXPECT_DOUBLE_EQ, which allows four units in the last place.
    for (const Case &c : {Case{{12.35, 11.9}, 24.25}, Case{{5}, 5}, Case{{0.1, 0.2, 0.3}, 0.6}}) {
        SCOPED_TRACE(c.qtd);
        QList<CaixaItemPedido> caixas;
        for (double peso : c.pesos)
            AdicionaCaixaPesada(caixas, peso);
        QList<int> esperados;
        for (int i = 1; i <= c.pesos.size(); ++i)
            esperados << i;
        EXPECT_EQ(numeros(caixas), esperados);
        EXPECT_DOUBLE_EQ(QtdCaixasItem(caixas), c.qtd);
        EXPECT_EQ(caixas.size(), c.pesos.size()); // QTD_VOLUMES_IT
    }
}

TEST(CaixasPesoPedido, DeletingABoxRenumbersTheRest)
{
    QList<CaixaItemPedido> caixas;
    for (double peso : {2.0, 3.5, 4.25})
        AdicionaCaixaPesada(caixas, peso);
    // The index counts from 0 while NUM_CAIXA counts from 1. Index 0 drops the 2.0 box, and 3.5 +
    // 4.25 leaves 7.75.
    ExcluiCaixaAtual(caixas, 0);
    EXPECT_EQ(numeros(caixas), (QList<int>{1, 2}));
    EXPECT_DOUBLE_EQ(caixas[0].PESO_CX, 3.5);
    EXPECT_DOUBLE_EQ(QtdCaixasItem(caixas), 7.75);
    ExcluiCaixaAtual(caixas, 5); // no such box
    EXPECT_EQ(caixas.size(), 2);
}

TEST(CaixasPesoPedido, StandardBoxesReplaceTheWeighedOnes)
{
    const QList<CaixaItemPedido> caixas = CaixasPadrao(3, 5);
    EXPECT_EQ(numeros(caixas), (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(QtdCaixasItem(caixas), 15);
}

TEST(CaixasPesoPedido, StandardBoxDialogChecksItsFieldsInOrder)
{
    struct Case {
        QString qtd, peso, mensagem;
        bool campoPeso;
    };
    for (const Case &c : {
             Case{u""_s, u"5,000"_s, u"Informe um valor para quantidade de caixas!"_s, false},
             Case{u"0"_s, u"5,000"_s, u"Quantidade de caixas deve ser maior que 0!"_s, false},
             Case{u"3"_s, u" "_s, u"Informe um valor para peso por caixa!"_s, true},
             Case{u"3"_s, u"0,000"_s, u"Peso das caixas dever ser maior que 0!"_s, true},
             Case{u"3"_s, u"5,000"_s, QString(), true},
         }) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Starts as the opposite of the expected flag, so the check passes only if the call writes
        // it, even when no field is refused.
        bool campoPeso = !c.campoPeso;
        EXPECT_EQ(ValidaCaixaPadrao(c.qtd, c.peso, campoPeso), c.mensagem);
        EXPECT_EQ(campoPeso, c.campoPeso);
    }
}

// Products: 10 plain, 20 sold in multiples with a pack of 6, 30 sold in multiples without one.
ProdutoCaixasPedido produto(int codigo)
{
    // at() throws for a code not listed here, so a wrong lookup fails the test instead of yielding
    // a default product.
    const std::map<int, ProdutoCaixasPedido> produtos{
        {10, {false, 0}}, {20, {true, 6}}, {30, {true, 0}}};
    return produtos.at(codigo);
}

TEST(CaixasPesoPedido, FinalisationWantsBoxesOrGeneratesThemForMultiples)
{
    const QString semCaixas =
        u"Existe um ou mais itens do pedido sem apontamento de caixas!\nOperação Cancelada!"_s;
    struct Case {
        const char *nome;
        QString parametro;
        QList<ItemCaixasPedido> itens;
        bool ok;
        QList<int> itensGerados;
    };
    // After the item and product codes come the cancelled flag, the boxes already recorded and the
    // pack count.
    const ItemCaixasPedido semCaixa{1, 10, false, 0, 0};
    const ItemCaixasPedido comCaixa{1, 10, false, 2, 0};
    const ItemCaixasPedido cancelado{1, 10, true, 0, 0};
    const ItemCaixasPedido multiplo{2, 20, false, 1, 4};
    const ItemCaixasPedido multiploSemPacote{3, 30, false, 0, 4};
    // With S, an item that isn't cancelled needs recorded boxes, multiples included. With N,
    // multiples get theirs generated, even item 2 with one box recorded; item 3 has no pack
    // quantity, so it generates nothing but isn't refused. A refusal still reports the boxes
    // generated before it.
    for (const Case &c : {
             Case{"S without boxes", u"S"_s, {comCaixa, semCaixa}, false, {}},
             Case{"S cancelled", u"S"_s, {cancelado, comCaixa}, true, {}},
             Case{"S multiples need boxes", u"S"_s, {multiploSemPacote}, false, {}},
             Case{"N plain without boxes", u"N"_s, {semCaixa}, false, {}},
             Case{"N multiples", u"N"_s, {comCaixa, multiplo, multiploSemPacote}, true, {2}},
             Case{"N generated then refused", u"N"_s, {multiplo, semCaixa}, false, {2}},
             Case{"other value", u""_s, {semCaixa}, true, {}},
         }) {
        SCOPED_TRACE(c.nome);
        const ValidacaoCaixasPedido r = ValidaCaixasPedido(c.itens, c.parametro, produto);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.mensagem, c.ok ? QString() : semCaixas);
        QList<int> gerados;
        for (const CaixasGeradasItem &g : r.geradas)
            gerados << g.ITEM;
        EXPECT_EQ(gerados, c.itensGerados);
    }
    // Four boxes (the item's pack count) of the product's pack quantity.
    const ValidacaoCaixasPedido r = ValidaCaixasPedido({multiplo}, u"N"_s, produto);
    ASSERT_EQ(r.geradas.size(), 1);
    EXPECT_EQ(numeros(r.geradas[0].caixas), (QList<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(QtdCaixasItem(r.geradas[0].caixas), 24);
}

using CaixasPesoPedidoBanco = tarvo::sales::testing::PedidoTest;

TEST_F(CaixasPesoPedidoBanco, ProductLookupReadsTheMultiplesFlagAndPack)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FAT_OBRGMULTUNDSAUX, PE_QTD) VALUES"
            " (1, 20, 'S', 6), (1, 10, 'N', 12), (2, 30, 'S', 3)"_s);
    const ProdutoCaixasPedido multiplo = LeProdutoCaixasPedido(db, 20);
    EXPECT_TRUE(multiplo.multiplos);
    EXPECT_DOUBLE_EQ(multiplo.PE_QTD, 6);
    EXPECT_FALSE(LeProdutoCaixasPedido(db, 10).multiplos);
    // A product with no row for this company reads as not sold in multiples with pack 0, not as an
    // error.
    const ProdutoCaixasPedido outra = LeProdutoCaixasPedido(db, 30); // company 2's
    EXPECT_FALSE(outra.multiplos);
    EXPECT_DOUBLE_EQ(outra.PE_QTD, 0);
}

} // namespace
