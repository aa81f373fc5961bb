// The purchase-order link over the receipt: the orders the document quotes linked at import,
// a changed party or another document emptying the link, the approved-order lookup concluded,
// an order typed into an item's link and "Valida Compras".

#include "receipt/entrada/nfe_entrada.h"

#include "receipt/tests/nfe_entrada_fixture.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// The purchase document (item 2 received in `qtdFeijao` units) loaded with its CFOP chosen.
std::unique_ptr<NFeEntrada> compraComPedidos(MundoNFeEntrada &m,
                                             const QByteArray &qtdFeijao = "20.0000")
{
    m.semeiaPedidosCompra();
    m.poeNaPasta(u"nota.xml"_s,
                 m.documento(u"compra.xml"_s, kCnpjFilial1,
                             {{"<qCom>20.0000</qCom>", "<qCom>" + qtdFeijao + "</qCom>"}}));
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(u"nota.xml"_s);
    r->EscolheCFOP(u"1102"_s);
    return r;
}

QList<std::pair<int, int>> pedidosEItens(const VinculoPedidosCompra &v)
{
    QList<std::pair<int, int>> linhas;
    for (const LinhaPedCompra &l : v.cdsPedCompra)
        linhas.append({l.PEDIDO, l.ITEM});
    return linhas;
}

ListaPedidosCompra consultaComTodos(NFeEntrada &r)
{
    std::optional<ListaPedidosCompra> lista = r.PedidosParaConsulta();
    EXPECT_TRUE(lista);
    if (!lista)
        return {};
    for (PedidoCompraLista &p : lista->tb_ped)
        p.SELECIONA = u"S"_s;
    return *lista;
}

} // namespace

TEST(PedidosNFeEntrada, TheOrderTheDocumentQuotesIsLinkedAtImport)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComPedidos(m);
    const VinculoPedidosCompra &v = r->vinculoPedidosCompra;
    // Item 2 quotes order 77 ("12A" of item 1 is no number); 77's one line goes to it, once
    // although the CFOP imported the items again.
    ASSERT_EQ(v.cdsPedCompra.size(), 1);
    const LinhaPedCompra &l = v.cdsPedCompra.first();
    EXPECT_EQ(l.PEDIDO, 77);
    EXPECT_EQ(l.ITEM, 1);
    EXPECT_EQ(l.COD_PROD, 200);
    EXPECT_EQ(l.ID_RELACAO, 2);
    EXPECT_EQ(l.ITEM_NFE, 2);
    EXPECT_DOUBLE_EQ(l.QTD_NFE, 20);
    EXPECT_DOUBLE_EQ(l.VR_UNIT_NFE, 5);
    EXPECT_EQ(l.COD_PROD_NFE, u"FORN-2"_s);
    EXPECT_EQ(l.DESC_PROD_VINC, u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_EQ(l.OBS, u"Ainda não conferido"_s);
    ASSERT_EQ(v.cdsPedidosVinculados.size(), 1);
    EXPECT_EQ(v.cdsPedidosVinculados.first().COD_PED, 77);
    EXPECT_EQ(v.PedidoCompraConcluido, u"Não"_s);
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(r->vinculoPedidosCompra.LinhasDoItem(r->itensVinculoPedidos().at(1)),
              QList<int>{0});
}

TEST(PedidosNFeEntrada, AnotherPartyOrAnotherDocumentEmptiesTheLink)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComPedidos(m);
    ASSERT_EQ(r->vinculoPedidosCompra.cdsPedCompra.size(), 1);
    r->DefineCodigoParceiro(u"10"_s); // the same code: nothing changes
    EXPECT_EQ(r->vinculoPedidosCompra.cdsPedCompra.size(), 1);
    r->DefineCodigoParceiro(u"11"_s);
    EXPECT_TRUE(r->vinculoPedidosCompra.cdsPedCompra.isEmpty());
    EXPECT_TRUE(r->vinculoPedidosCompra.cdsPedidosVinculados.isEmpty());

    // While orders are being linked (the save), the code may change and the link stays.
    r->DefineCodigoParceiro(u"10"_s);
    r->ConcluiConsultaPedidos(consultaComTodos(*r));
    ASSERT_EQ(r->vinculoPedidosCompra.cdsPedCompra.size(), 4);
    r->vinculandoPedidos = true;
    r->DefineCodigoParceiro(u"12"_s);
    EXPECT_EQ(r->vinculoPedidosCompra.cdsPedCompra.size(), 4);
    r->vinculandoPedidos = false;

    // A document quoting no order replaces the previous one with an empty link.
    m.poeNaPasta(u"outra.xml"_s, m.documento(u"compra.xml"_s, kCnpjFilial1,
                                             {{"<xPed>77</xPed>", ""}}));
    r->RecarregaArquivos();
    r->SelecionaArquivoDaLista(u"outra.xml"_s);
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
    EXPECT_TRUE(r->vinculoPedidosCompra.cdsPedCompra.isEmpty());
    EXPECT_TRUE(r->vinculoPedidosCompra.cdsPedidosVinculados.isEmpty());
}

TEST(PedidosNFeEntrada, TheLookupWithoutPartyOrOrdersTellsAndLinksNothing)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComPedidos(m);
    m.caixas.clear();
    r->DefineCodigoParceiro(QString());
    EXPECT_FALSE(r->PedidosParaConsulta());
    EXPECT_TRUE(m.caixas.texts().isEmpty());
    r->DefineCodigoParceiro(u"10"_s);
    m.exec("UPDATE CC_PEDIDO SET SITUACAO = 'C'");
    EXPECT_FALSE(r->PedidosParaConsulta());
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Não existem pedidos APROVADOS para este fornecedor !"_s});
    EXPECT_EQ(r->focoSugerido, u"dbeCodForn"_s);
}

TEST(PedidosNFeEntrada, AnOrderTypedUnderAnItemBringsItsLinesOfTheProduct)
{
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComPedidos(m);
    VinculoPedidosCompra &v = r->vinculoPedidosCompra;
    const ItemNFeVinculo oleo = r->itensVinculoPedidos().at(2);
    struct Caso {
        int pedido, item;
        bool aceito;
    };
    for (const Caso &c : {Caso{78, 2, false}, Caso{78, 3, true}}) {
        SCOPED_TRACE(c.item);
        m.caixas.clear();
        const int linha = v.NovaLinha(oleo);
        LinhaPedCompra digitada = v.cdsPedCompra.at(linha);
        digitada.PEDIDO = c.pedido;
        digitada.ITEM = c.item;
        v.PostaLinha(linha, digitada);
        EXPECT_EQ(r->VinculaPedidoDigitado(linha, 2), c.aceito);
        if (!c.aceito) {
            // Line 2 of 78 is another product's: refused, the typed numbers cleared.
            EXPECT_EQ(m.caixas.texts(),
                      QStringList{u"Não existe pedido APROVADO com este código e item para este "
                                  "fornecedor e para este produto!"_s});
            EXPECT_EQ(v.cdsPedCompra.at(linha).PEDIDO, 0);
            v.ExcluiLinha(linha);
        }
    }
    EXPECT_EQ(pedidosEItens(v), (QList<std::pair<int, int>>{{77, 1}, {78, 3}}));
    EXPECT_EQ(v.cdsPedCompra.last().UNID, u"UN"_s);
    EXPECT_EQ(v.cdsPedCompra.last().ID_RELACAO, 3);

    // An item without product cannot look for orders.
    r->cdsdtsXMLEntradaItens[0].ProdutoVinc = 0;
    m.caixas.clear();
    EXPECT_FALSE(r->PedidosParaConsultaDoItem(0));
    EXPECT_EQ(m.caixas.texts(), QStringList{textos_vinculo::itemSemProdutoVinculado()});
}

TEST(PedidosNFeEntrada, ValidaComprasOverTheReceipt)
{
    // Received 10 of product 200 against 8 (order 77) and 4 (78), acceptance 5 %: 77 finished,
    // 78 partly received with a balance of 2; the other products as ordered.
    MundoNFeEntrada m;
    std::unique_ptr<NFeEntrada> r = compraComPedidos(m, "10.0000");
    r->ConcluiConsultaPedidos(consultaComTodos(*r));
    VinculoPedidosCompra &v = r->vinculoPedidosCompra;
    ASSERT_EQ(pedidosEItens(v), (QList<std::pair<int, int>>{{77, 1}, {78, 1}, {78, 2}, {78, 3}}));
    m.caixas.clear();
    EXPECT_TRUE(r->ValidaCompras());
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(v.validado());
    const LinhaPedCompra &oito = v.cdsPedCompra.at(0);
    const LinhaPedCompra &quatro = v.cdsPedCompra.at(2);
    EXPECT_EQ(std::make_pair(oito.CONF_QTD, oito.SITUACAO), std::make_pair(u"F"_s, u"FIN"_s));
    EXPECT_EQ(std::make_pair(quatro.CONF_QTD, quatro.SITUACAO),
              std::make_pair(u"P"_s, u"DIP"_s));
    EXPECT_DOUBLE_EQ(quatro.QTD_DIVERGENTE, 2);
    EXPECT_EQ(quatro.OBS, u"Vinculado, gerado novo pedido"_s);
    EXPECT_EQ(v.cdsPedCompra.at(1).OBS, u"Vinculado OK"_s);

    // One more link line after the success undoes it; so does a new load's reset.
    v.NovaLinha(r->itensVinculoPedidos().at(0));
    EXPECT_FALSE(v.validado());
    EXPECT_TRUE(r->ValidaCompras()); // the empty line goes
    EXPECT_TRUE(v.validado());
    r->RestauraBotoesRecalculo();
    EXPECT_FALSE(v.validado());

    // 100 of product 100 ordered for 120 received, and product 300's price changed: two
    // failures, one message.
    m.exec("UPDATE CC_PED_ITEM SET QTD = 100 WHERE COD_PED = 78 AND ITEM = 1");
    m.exec("UPDATE CC_PED_ITEM SET VR_UNIT = 7 WHERE COD_PED = 78 AND ITEM = 3");
    r->ConcluiConsultaPedidos(consultaComTodos(*r));
    m.caixas.clear();
    EXPECT_FALSE(r->ValidaCompras());
    EXPECT_EQ(m.caixas.texts(),
              QStringList{u"Existem um ou mais produtos rejeitados pelo critério de quantidade! | "
                          "Existem um ou mais produtos rejeitados pelo critério de valor!\n"
                          "Impossível continuar!"_s});
    EXPECT_EQ(r->focoSugerido, u"wwdbgridItensEntrada"_s);
    EXPECT_FALSE(v.validado());
}
