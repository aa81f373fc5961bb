#include "commercial/corte_produtos.h"

#include "commercial/tests/lote_pedidos_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/named_lock.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::FalhaAoGravar;

namespace {

QString decisoes(const QList<DecisaoCorte> &ds)
{
    QStringList out;
    for (const DecisaoCorte &d : ds) {
        if (d.tipo == TipoCorte::Atendido)
            out << u"A"_s;
        else if (d.tipo == TipoCorte::Total)
            out << u"T"_s;
        else
            out << u"P%1/%2"_s.arg(d.qtdAtual).arg(d.qtdCorte);
    }
    return out.join(u' ');
}

TEST(DistribuiEstoque, EntregaOEstoqueNaOrdemDeChegada)
{
    struct Caso {
        double estoque;
        QList<double> quantidades;
        const char *esperado;
    };
    const Caso casos[] = {
        {10, {4, 6, 3}, "A A T"},   // remaining 6, then 0; the third gets nothing
        {5, {3, 4}, "A P2/2"},      // the second keeps 2 and loses 2
        {5, {3, 4, 2}, "A P2/2 T"}, // after a partial cut every later order loses all
        {0.5, {0.2, 0.4}, "A P0.3/0.1"}, {0, {2, 3}, "T T"}, {-4, {2}, "T"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(decisoes(DistribuiEstoque(c.estoque, c.quantidades)),
                  QString::fromLatin1(c.esperado))
            << c.estoque;
}

TEST(ValoresDoCorte, ArredondaCadaValorADuasCasas)
{
    // 4 units at 10.00 less 0.50, cost 6.00; total 38.00.
    ItemPedidoCorte it{4, 10, 0.5, 6, 2.5, 38};
    const ValoresCorte parcial = ValoresDoCorte(it, {TipoCorte::Parcial, 2, 2});
    EXPECT_DOUBLE_EQ(parcial.VR_TOTAL, 19.00);
    EXPECT_DOUBLE_EQ(parcial.VR_DESC, 1.00);
    EXPECT_DOUBLE_EQ(parcial.VR_CUSTO, 12.00);
    EXPECT_DOUBLE_EQ(parcial.VR_COMISSAO, 0.48); // 0.475, half away from zero
    const ValoresCorte total = ValoresDoCorte(it, {TipoCorte::Total, 0, 0});
    EXPECT_DOUBLE_EQ(total.VR_TOTAL, 38.00);
    EXPECT_DOUBLE_EQ(total.VR_DESC, 2.00);
    EXPECT_DOUBLE_EQ(total.VR_CUSTO, 24.00);
    EXPECT_DOUBLE_EQ(total.VR_COMISSAO, 0.95);
}

struct Corte : ::testing::Test, tarvo::testing::LotePedidos {
    FiltroCorte filtro{1, 7, u"N"_s, 0, 0, ModoCorte::ItensParaCorte};

};

TEST_F(Corte, ListaSoOsProdutosQueOEstoqueNaoCobre)
{
    estoque(1, 100, 10);
    estoque(1, 200, 50);
    pedido(501, 1, 100, 4);
    pedido(502, 1, 100, 6);
    pedido(503, 1, 100, 3);
    item(503, 2, 200, 5);
    const db::RowSet itens = ConsultaItensCorte(db, filtro);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens.value(0, u"COD_PROD"_s).toString(), u"100"_s);
    EXPECT_EQ(itens.value(0, u"DESCRICAO"_s).toString(), u"ARROZ 5KG"_s);
    EXPECT_DOUBLE_EQ(itens.value(0, u"QTD_LOTE"_s).toDouble(), 13);
    EXPECT_DOUBLE_EQ(itens.value(0, u"PESO_BRUTO"_s).toDouble(), 65);
    EXPECT_DOUBLE_EQ(itens.value(0, u"ESTOQUE"_s).toDouble(), 10);
    EXPECT_EQ(itens.value(0, u"QTD_PED"_s).toInt(), 3);

    const db::RowSet pedidos = ConsultaPedidosCorte(db, filtro, 1, 100);
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos.value(0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO BOM"_s);
    EXPECT_EQ(pedidos.value(0, u"APELIDO"_s).toString(), u"VENDA"_s);
    filtro.nomeCli = 1;
    EXPECT_EQ(ConsultaPedidosCorte(db, filtro, 1, 100).value(0, u"RAZAO_SOCIAL"_s).toString(),
              u"BOM PRECO LTDA"_s);

    filtro.empenho = u"S"_s; // 4 of the 10 promised elsewhere
    db.exec(u"UPDATE CE_ESTOQUEFILIAL SET QTD_EMPENHO = 4 WHERE COD_PROD = 100"_s);
    EXPECT_DOUBLE_EQ(ConsultaItensCorte(db, filtro).value(0, u"ESTOQUE"_s).toDouble(), 6);
    filtro.tipoMovto = 2;
    EXPECT_TRUE(ConsultaItensCorte(db, filtro).isEmpty());
}

TEST_F(Corte, OTerceiroPedidoPerdeOItemEGanhaAsDuasEntradas)
{
    estoque(1, 100, 10);
    estoque(1, 200, 50);
    pedido(501, 1, 100, 4);
    pedido(502, 1, 100, 6);
    pedido(503, 1, 100, 3);
    item(503, 2, 200, 1);
    const ResultadoCorte r = ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
    EXPECT_EQ(r.itensGravados, 1);
    EXPECT_EQ(itens(501), u"1:100:4:N:38"_s);
    EXPECT_EQ(itens(502), u"1:100:6:N:57"_s);
    EXPECT_EQ(itens(503), u"1:100:3:S:28.5 2:200:1:N:9.5"_s);
    EXPECT_DOUBLE_EQ(valorPedido(503), 0); // the order's value was its first item only
    EXPECT_EQ(auditoria(), (QStringList{u"503 ANTES DO CORTE 2"_s, u"503 CORTE 1"_s}));
    EXPECT_TRUE(ConsultaItensCorte(db, filtro).isEmpty());

    filtro.modo = ModoCorte::JaProcessados;
    const db::RowSet cortados = ConsultaItensCorte(db, filtro);
    ASSERT_EQ(cortados.size(), 1);
    EXPECT_DOUBLE_EQ(cortados.value(0, u"QTD_LOTE"_s).toDouble(), 3);
}

TEST_F(Corte, CortesParcialETotalEOEstornoDeCadaTipo)
{
    estoque(1, 100, 5);
    pedido(501, 1, 100, 3);
    pedido(502, 1, 100, 4);
    pedido(503, 1, 100, 2);
    EXPECT_EQ(ExecutaCorteAutomatico(db, filtro, u"ANA"_s).itensGravados, 2);
    EXPECT_EQ(itens(501), u"1:100:3:N:28.5"_s);
    EXPECT_EQ(itens(502), u"1:100:2:N:19 2:100:2:S:19"_s);
    EXPECT_EQ(itens(503), u"1:100:2:S:19"_s);
    EXPECT_DOUBLE_EQ(valorPedido(502), 19);
    EXPECT_DOUBLE_EQ(valorPedido(503), 0);

    EXPECT_EQ(EstornaCorte(db, filtro, u"ANA"_s).itensGravados, 2);
    // 502's cut item 2 goes back into its live item 1 and is deleted; 503's only item, cut
    // whole, comes alive again.
    EXPECT_EQ(itens(502), u"1:100:4:N:38"_s);
    EXPECT_EQ(itens(503), u"1:100:2:N:19"_s);
    EXPECT_DOUBLE_EQ(valorPedido(502), 38);
    EXPECT_DOUBLE_EQ(valorPedido(503), 19);
    EXPECT_EQ(auditoria(), (QStringList{u"502 ANTES DO CORTE 1"_s, u"502 CORTE 1"_s,
                                        u"503 ANTES DO CORTE 1"_s, u"503 CORTE 0"_s,
                                        u"502 ESTORNO DO CORTE 1"_s, u"503 ESTORNO DO CORTE 1"_s}));
}

TEST_F(Corte, EstoqueZeradoCortaTodosPeloTotalDoItem)
{
    estoque(1, 100, -1);
    pedido(501, 1, 100, 3);
    pedido(502, 1, 100, 1);
    ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
    // Both cut whole (no new cut item), each order losing its item's total.
    EXPECT_EQ(itens(501), u"1:100:3:S:28.5"_s);
    EXPECT_EQ(itens(502), u"1:100:1:S:9.5"_s);
    EXPECT_DOUBLE_EQ(valorPedido(501), 0);
    EXPECT_DOUBLE_EQ(valorPedido(502), 0);
}

TEST_F(Corte, SemItensNadaEGravado)
{
    estoque(1, 100, 100);
    pedido(501, 1, 100, 3);
    const db::RowSet itens = ConsultaItensCorte(db, filtro);
    EXPECT_EQ(ValidaItensCorte(itens, ModoCorte::ItensParaCorte), u"Sem itens para Corte."_s);
    EXPECT_EQ(ValidaItensCorte(itens, ModoCorte::JaProcessados),
              u"Sem itens para estorno de Corte."_s);
    EXPECT_EQ(ExecutaCorteAutomatico(db, filtro, u"ANA"_s).itensGravados, 0);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(Corte, FalhaDoCorteDeixaOItemESuaAuditoriaComoEstavam)
{
    // Product 100: 502 is cut whole (an update). Product 200: 504 is cut in part, which writes
    // a new cut item, and the items' table refuses new rows.
    estoque(1, 100, 3);
    estoque(1, 200, 5);
    pedido(501, 1, 100, 3);
    pedido(502, 1, 100, 4);
    pedido(503, 1, 200, 3);
    pedido(504, 1, 200, 4);
    {
        FalhaAoGravar falha(db, u"PV_PED_ITEM"_s, u"falha forçada"_s, FalhaAoGravar::Insere);
        try {
            ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
            FAIL() << "the run should stop";
        } catch (const Error &e) {
            EXPECT_TRUE(
                e.message().startsWith(u"Erro no corte do item 200 do pedido 504 - Msg.Original: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"falha forçada"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(itens(502), u"1:100:4:S:38"_s); // written before the failure
    EXPECT_EQ(itens(504), u"1:200:4:N:38"_s);
    EXPECT_DOUBLE_EQ(valorPedido(504), 38);
    EXPECT_EQ(auditoria(), (QStringList{u"502 ANTES DO CORTE 1"_s, u"502 CORTE 0"_s}));
}

TEST_F(Corte, PedidosEmDigitacaoFicamDeForaESaoNomeados)
{
    estoque(1, 100, 5);
    pedido(501, 1, 100, 3);
    pedido(502, 1, 100, 4, u"B"_s);
    pedido(503, 1, 100, 2);
    const ResultadoCorte r = ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
    EXPECT_EQ(r.pedidosEmDigitacao, QList<int>{502});
    EXPECT_EQ(MensagemPedidosEmDigitacao(r.pedidosEmDigitacao),
              u"Pedidos em digitação não foram alterados: 502."_s);
    EXPECT_EQ(itens(502), u"1:100:4:N:38"_s);
    EXPECT_EQ(itens(503), u"1:100:2:S:19"_s); // its place in the queue is still after 502
    EXPECT_EQ(auditoria(), (QStringList{u"503 ANTES DO CORTE 1"_s, u"503 CORTE 0"_s}));
}

TEST_F(Corte, DuasEstacoesNoMesmoLoteNuncaCortamDuasVezes)
{
    estoque(1, 100, 5);
    pedido(501, 1, 100, 3);
    pedido(502, 1, 100, 4);
    auto outra = t.openAnother(u"segunda estação"_s);
    {
        auto trava = db::NamedLock::tryAcquire(*outra, NomeTravaCorte(1, 7));
        ASSERT_TRUE(trava);
        try {
            ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
            FAIL() << "the second run should be refused";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"O lote 7 já está sendo processado por outro usuário."
                                   " Aguarde o término e tente novamente."_s);
        }
        EXPECT_TRUE(auditoria().isEmpty());
    }
    EXPECT_EQ(ExecutaCorteAutomatico(*outra, filtro, u"BIA"_s).itensGravados, 1);
    EXPECT_EQ(ExecutaCorteAutomatico(db, filtro, u"ANA"_s).itensGravados, 0);
    EXPECT_EQ(itens(502), u"1:100:2:N:19 2:100:2:S:19"_s);
    EXPECT_EQ(auditoria().size(), 2);
}

TEST_F(Corte, RelatorioELotesDeHoje)
{
    estoque(1, 100, 0);
    pedido(501, 1, 100, 3, {}, 31);
    ExecutaCorteAutomatico(db, filtro, u"ANA"_s);
    const db::RowSet rel = ConsultaRelPedCorte(db, 1, 7);
    ASSERT_EQ(rel.size(), 1);
    EXPECT_EQ(rel.value(0, u"ITNDES"_s).toString(), u"ROTA NORTE"_s);
    EXPECT_EQ(rel.value(0, u"NOME_FANTASIA"_s).toString(), u"PADARIA SOL"_s);
    EXPECT_DOUBLE_EQ(rel.value(0, u"QTD_SOLIC"_s).toDouble(), 3);
    EXPECT_EQ(rel.value(0, u"COD_BARRAS"_s).toString(), u"7890000000100"_s);

    const db::RowSet hoje = ConsultaLotesHoje(db, 1, QDate(2026, 5, 4));
    ASSERT_EQ(hoje.size(), 1);
    EXPECT_EQ(hoje.value(0, u"SITUACAO"_s).toString(), u"ABERTO"_s);
    EXPECT_EQ(hoje.value(0, u"MODELO"_s).toString(), u"VW 8.160"_s);
    EXPECT_EQ(hoje.value(0, u"QTD_PED"_s).toInt(), 1);
    EXPECT_TRUE(ConsultaLotesHoje(db, 1, QDate(2026, 5, 5)).isEmpty());
}

} // namespace
