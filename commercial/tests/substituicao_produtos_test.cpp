#include "commercial/substituicao_produtos.h"

#include "commercial/tests/lote_pedidos_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/transaction.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;

namespace {

// Product 100 in orders 501, 502 and 503 of branch 1 and in order 601 of branch 2; stock 5 in
// branch 1, 50 in branch 2.
struct SubstituicaoLote : ::testing::Test, tarvo::testing::LotePedidos {
    SubstituicaoLote()
    {
        estoque(1, 100, 5);
        estoque(2, 100, 50);
        pedido(501, 1, 100, 3);
        pedido(502, 1, 100, 4);
        pedido(503, 1, 100, 2);
        pedido(601, 2, 100, 1);
    }

    LinhaSubstituicao porProduto(int filial, int substituto = 200)
    {
        return {0, 0, filial, 100, substituto, u"FEIJAO 1KG"_s};
    }
    QString produtos()
    {
        return QStringList{itens(501), itens(502), itens(503), itens(601)}.join(u" | ");
    }
};

TEST_F(SubstituicaoLote, ListaPorProdutoOuPorPedido)
{
    FiltroSubstituicao f{1, 7, 0, u"N"_s, 0, DestaqueSubstituicao::Produto, 0, 0};
    db::RowSet rows = ConsultaProdutosSubstituicao(db, f);
    ASSERT_EQ(rows.size(), 1); // branch 2 is served by its stock
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD"_s).toDouble(), 9);
    EXPECT_TRUE(rows.value(0, u"DESTAQUE"_s).isNull());
    f.tipoPesq = 1;
    EXPECT_EQ(ConsultaProdutosSubstituicao(db, f).size(), 2);
    f.destaque = DestaqueSubstituicao::Pedido;
    rows = ConsultaProdutosSubstituicao(db, f);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.value(1, u"DESTAQUE"_s).toInt(), 502);
    EXPECT_EQ(rows.value(1, u"CLIENTE"_s).toString(), u"MERCADO BOM"_s);
    EXPECT_EQ(rows.value(1, u"ITEM"_s).toInt(), 1);
}

TEST_F(SubstituicaoLote, PorProdutoTrocaOsTresPedidosDaFilial)
{
    EXPECT_TRUE(
        SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Produto, {porProduto(1)}, u"ANA"_s));
    EXPECT_EQ(produtos(), u"1:200:3:N:28.5 | 1:200:4:N:38 | 1:200:2:N:19 | 1:100:1:N:9.5"_s);
    EXPECT_EQ(auditoria(), (QStringList{u"501 SUBSTITUIÇÃO 2"_s, u"502 SUBSTITUIÇÃO 2"_s,
                                        u"503 SUBSTITUIÇÃO 2"_s}));
    EXPECT_EQ(
        db.scalar(u"SELECT COD_PROD_SUBSTITUIDO FROM PV_PED_ITEM WHERE COD_PED = 502"_s).toString(),
        u"100"_s);
}

TEST_F(SubstituicaoLote, PorPedidoTrocaUmItem)
{
    const LinhaSubstituicao l{502, 1, 1, 100, 200, u"FEIJAO 1KG"_s};
    EXPECT_TRUE(SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Pedido, {l}, u"ANA"_s));
    EXPECT_EQ(produtos(), u"1:100:3:N:28.5 | 1:200:4:N:38 | 1:100:2:N:19 | 1:100:1:N:9.5"_s);
    EXPECT_EQ(auditoria(), QStringList{u"502 SUBSTITUIÇÃO 2"_s});
}

TEST_F(SubstituicaoLote, LinhasSemSubstitutoNaoContam)
{
    QList<LinhaSubstituicao> linhas{porProduto(1, 0), porProduto(1)};
    linhas[1].descricaoSub.clear(); // a code that was not found
    EXPECT_FALSE(SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Produto, linhas, u"ANA"_s));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(SubstituicaoLote, FalhaNoSegundoPedidoDesfazOPrimeiro)
{
    // Branch 1's orders take product 200; branch 2's order is then refused an unknown one.
    try {
        SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Produto,
                          {porProduto(1), porProduto(2, 999)}, u"ANA"_s);
        FAIL() << "the run should fail";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Erro ao efetuar a substituição no pedido 601 do produto cód. 100!"
                               " Msg.Original: Produto não cadastrado"_s);
    }
    EXPECT_EQ(produtos(), u"1:100:3:N:28.5 | 1:100:4:N:38 | 1:100:2:N:19 | 1:100:1:N:9.5"_s);
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(SubstituicaoLote, ProdutoInexistenteERecusado)
{
    try {
        SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Produto, {porProduto(1, 999)}, u"ANA"_s);
        FAIL() << "the run should fail";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Erro ao efetuar a substituição no pedido 501 do produto cód. 100!"
                               " Msg.Original: Produto não cadastrado"_s);
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(SubstituicaoLote, DentroDeOutraTransacaoNaoAConclui)
{
    {
        db::Transaction outer(db);
        EXPECT_TRUE(
            SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Produto, {porProduto(1)}, u"ANA"_s));
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(auditoria().size(), 3);
        // A failing nested run gives back only its own work.
        EXPECT_ANY_THROW(SubstituiProdutos(db, 1, 7, DestaqueSubstituicao::Pedido,
                                           {{601, 1, 2, 100, 999, u"X"_s}}, u"ANA"_s));
        EXPECT_TRUE(db.inTransaction());
        EXPECT_EQ(auditoria().size(), 3);
    } // the caller rolls back: nothing was committed inside
    EXPECT_EQ(produtos(), u"1:100:3:N:28.5 | 1:100:4:N:38 | 1:100:2:N:19 | 1:100:1:N:9.5"_s);
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
