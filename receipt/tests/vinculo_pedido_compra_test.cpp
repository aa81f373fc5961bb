#include "receipt/vinculo_pedido_compra.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

ItemNFeVinculo itemNFe(int item, int produto, double qtd, double valor = 10,
                       const QString &unid = u"UN"_s)
{
    ItemNFeVinculo i;
    i.ITEM = item;
    i.posicao = item;
    i.ProdutoVinc = produto;
    i.UnidProdCad = unid;
    i.QtdVinc = qtd;
    i.VrUnitVinc = valor;
    i.CodProd = u"F%1"_s.arg(produto);
    i.Produto = u"PRODUTO %1 NFE"_s.arg(produto);
    i.DESC_PROD_VINC = u"PRODUTO %1"_s.arg(produto);
    return i;
}

ItemPedidoCompraLista linhaPedido(int pedido, int item, int produto, double qtd,
                                  double valor = 10, const QString &unid = u"UN"_s)
{
    ItemPedidoCompraLista l;
    l.COD_EMP = 1;
    l.COD_PED = pedido;
    l.ITEM = item;
    l.COD_PROD = produto;
    l.DESCRICAO = u"PEDIDO PRODUTO %1"_s.arg(produto);
    l.QTD = qtd;
    l.VR_UNIT = valor;
    l.UNID = unid;
    return l;
}

ListaPedidosCompra listaCom(const QList<ItemPedidoCompraLista> &linhas, bool marcados = true)
{
    ListaPedidosCompra lista;
    for (const ItemPedidoCompraLista &l : linhas) {
        if (std::none_of(lista.tb_ped.begin(), lista.tb_ped.end(),
                         [&](const PedidoCompraLista &p) { return p.COD_PED == l.COD_PED; })) {
            PedidoCompraLista p;
            p.COD_EMP = 1;
            p.COD_PED = l.COD_PED;
            p.SELECIONA = marcados ? u"S"_s : u"N"_s;
            lista.tb_ped << p;
        }
        lista.tb_ped_it << l;
    }
    return lista;
}

// One NF-e item of product 7 received in `recebido` against order lines of the given
// quantities, each on its own order (the first the lowest number unless `ordens` says).
struct CasoQuantidade {
    const char *nome;
    double recebido;
    QList<double> pedidas;
    QList<int> ordens; // order numbers of the lines; empty: 1, 2, 3…
    double perc;
    const char *aceitaInferior;
    int divergencia;
    QList<const char *> conf;     // CONF_QTD per line, in the lines' order
    QList<const char *> situacao; // SITUACAO per line
    QList<double> saldo;   // QTD_DIVERGENTE per line
    bool ok;
};

void PrintTo(const CasoQuantidade &c, std::ostream *os)
{
    *os << c.nome;
}

class QuantidadePedidos : public ::testing::TestWithParam<CasoQuantidade> {};

TEST_P(QuantidadePedidos, StatusesSituationsAndBalancesPerLine)
{
    const CasoQuantidade &c = GetParam();
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, c.recebido)};
    for (int i = 0; i < c.pedidas.size(); ++i)
        v.InsereVinculoPedido(
            linhaPedido(c.ordens.isEmpty() ? i + 1 : c.ordens.at(i), 1, 7, c.pedidas.at(i)),
            itens.first());
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_QTD = c.perc;
    p.ACEITA_QTD_INF_PERC_ACEITE = QString::fromLatin1(c.aceitaInferior);
    p.DIVERGENCIA_COMPRAS_RECEBTO = c.divergencia;
    EXPECT_EQ(ValidaQuantidadePedidos(v.cdsPedCompra, TotalizaQtdProdutosVinculados(itens), p),
              c.ok);
    for (int i = 0; i < c.pedidas.size(); ++i) {
        const LinhaPedCompra &l = v.cdsPedCompra.at(i);
        EXPECT_EQ(l.CONF_QTD, QString::fromLatin1(c.conf.at(i))) << "linha " << i;
        EXPECT_EQ(l.SITUACAO, QString::fromLatin1(c.situacao.at(i))) << "linha " << i;
        EXPECT_DOUBLE_EQ(l.QTD_DIVERGENTE, c.saldo.at(i)) << "linha " << i;
        EXPECT_EQ(l.OBS_PEDIDO.isEmpty(), l.CONF_QTD != u"D"_s) << "linha " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    VinculoPedidoCompra, QuantidadePedidos,
    ::testing::Values(
        CasoQuantidade{"FaltaVaiParaNovoPedido", 10, {8, 4}, {}, 5, "N", 0, {"F", "P"},
                       {"FIN", "DIP"}, {0, 2}, true},
        CasoQuantidade{"FaltaFinalizaComDivergencia", 10, {8, 4}, {}, 5, "N", 1, {"F", "D"},
                       {"FIN", "FIN"}, {0, 2}, true},
        CasoQuantidade{"FaltaSemTratamentoDeixaLinha", 10, {8, 4}, {}, 5, "N", 2, {"F", "N"},
                       {"FIN", ""}, {0, 0}, true},
        CasoQuantidade{"LinhasPeloNumeroDoPedido", 10, {4, 8}, {9, 3}, 5, "N", 0, {"P", "F"},
                       {"DIP", "FIN"}, {2, 0}, true},
        CasoQuantidade{"ExcessoDentroDoAceite", 105, {100}, {}, 5, "N", 0, {"F"}, {"FIN"}, {0},
                       true},
        CasoQuantidade{"ExcessoForaDoAceite", 106, {100}, {}, 5, "N", 0, {"R"}, {""}, {0}, false},
        CasoQuantidade{"Igual", 12, {8, 4}, {}, 0, "N", 0, {"F", "F"}, {"FIN", "FIN"}, {0, 0},
                       true},
        CasoQuantidade{"FaltaDentroDoAceite", 98, {100}, {}, 5, "N", 0, {"A"}, {"DIQ"}, {0}, true},
        CasoQuantidade{"FaltaDentroDoAceiteVaiParcial", 98, {100}, {}, 5, "S", 0, {"P"}, {"DIP"},
                       {2}, true},
        // A later smaller line is still covered; the balances add up to the shortfall.
        CasoQuantidade{"SaldosSomamAFalta", 10, {8, 4, 2}, {}, 0, "N", 0, {"F", "P", "F"},
                       {"FIN", "DIP", "FIN"}, {0, 4, 0}, true},
        CasoQuantidade{"DuasLinhasDescobertas", 10, {8, 4, 3}, {}, 0, "N", 0, {"F", "P", "P"},
                       {"FIN", "DIP", "DIP"}, {0, 2, 3}, true}),
    [](const ::testing::TestParamInfo<CasoQuantidade> &info) {
        return std::string(info.param.nome);
    });

struct CasoValor {
    const char *nome;
    double pedido;
    double nfe;
    double perc;
    const char *aceitaInferior;
    const char *situacaoAntes;
    const char *conf;
    const char *situacao;
};

void PrintTo(const CasoValor &c, std::ostream *os)
{
    *os << c.nome;
}

class ValorPedidos : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorPedidos, ValueStatusAndSituation)
{
    const CasoValor &c = GetParam();
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 10, c.nfe)};
    v.InsereVinculoPedido(linhaPedido(1, 1, 7, 10, c.pedido), itens.first());
    v.cdsPedCompra.first().SITUACAO = QString::fromLatin1(c.situacaoAntes);
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_VLR = c.perc;
    p.ACEITA_VLR_INF_PERC_ACEITE = QString::fromLatin1(c.aceitaInferior);
    const bool esperado = QString::fromLatin1(c.conf) != u"R"_s;
    EXPECT_EQ(ValidaValorPedidos(v.cdsPedCompra, itens, p), esperado);
    EXPECT_EQ(v.cdsPedCompra.first().CONF_VALOR, QString::fromLatin1(c.conf));
    EXPECT_EQ(v.cdsPedCompra.first().SITUACAO, QString::fromLatin1(c.situacao));
}

INSTANTIATE_TEST_SUITE_P(
    VinculoPedidoCompra, ValorPedidos,
    ::testing::Values(CasoValor{"Igual", 10, 10, 5, "N", "FIN", "F", "FIN"},
                      CasoValor{"MenorAceitoSoMaiorRejeita", 10, 8, 5, "S", "FIN", "A", "DIV"},
                      CasoValor{"MenorForaRejeitado", 10, 9.49, 5, "N", "FIN", "R", "FIN"},
                      CasoValor{"MenorNoLimite", 10, 9.5, 5, "N", "DIP", "A", "DIP"},
                      CasoValor{"MaiorForaRejeitado", 10, 10.51, 5, "S", "FIN", "R", "FIN"},
                      CasoValor{"FinDentroDoAceiteViraDiv", 10, 10.3, 5, "N", "FIN", "A", "DIV"},
                      CasoValor{"OutroValorNuncaRejeita", 10, 30, 5, "X", "", "A", ""}),
    [](const ::testing::TestParamInfo<CasoValor> &info) { return std::string(info.param.nome); });

TEST(VinculoPedidoCompra, UnitValueComparedByValueType)
{
    ItemNFeVinculo i = itemNFe(1, 7, 3, 10);
    i.VrICMSST = 1;   // 0.33 per unit
    i.vIPI = 2;       // 0.67
    i.vFrete = 3;     // 1.00
    i.vSeguro = 0.5;  // 0.17
    i.vOutras = 0.1;  // 0.03
    i.vDesc = 1;      // 0.33
    EXPECT_DOUBLE_EQ(ValorUnitarioComparado(i, 0), 10);
    EXPECT_NEAR(ValorUnitarioComparado(i, 1), 10 + 0.33 + 0.67 + 1 + 0.17 + 0.03 - 0.33, 1e-9);
    EXPECT_NEAR(ValorUnitarioComparado(i, 2), 10 - 0.33, 1e-9);
    i.QtdVinc = 0;
    EXPECT_DOUBLE_EQ(ValorUnitarioComparado(i, 1), 10);
}

TEST(VinculoPedidoCompra, StatusTextsAndTheirColours)
{
    struct Caso {
        const char *qtd;
        const char *valor;
        QString obs;
        CorVinculo cor;
    };
    const QList<Caso> casos{
        {"N", "N", u"Ainda não conferido"_s, CorVinculo::Vermelho},
        {"F", "F", u"Vinculado OK"_s, CorVinculo::Verde},
        {"F", "A", u"Vinculado dentro da porcentagem de aceite (Qtd/Valor)"_s, CorVinculo::Verde},
        {"P", "F", u"Vinculado, gerado novo pedido"_s, CorVinculo::Oliva},
        {"D", "A", u"Vinculado, fora do % de aceite de QTD"_s, CorVinculo::Oliva},
        {"R", "F",
         u"Rejeitado, quantidade recebida maior que a do pedido, fora da porcentagem de aceite"_s,
         CorVinculo::Vermelho},
        {"R", "R", u"Rejeitado, valor recebido fora da porcentagem de aceite"_s,
         CorVinculo::Vermelho},
        {"F", "R", u"Rejeitado, valor recebido fora da porcentagem de aceite"_s,
         CorVinculo::Vermelho},
    };
    for (const Caso &c : casos) {
        QList<LinhaPedCompra> linhas(1);
        linhas[0].CONF_QTD = QString::fromLatin1(c.qtd);
        linhas[0].CONF_VALOR = QString::fromLatin1(c.valor);
        AtualizaSituacaoVinculos(linhas);
        EXPECT_EQ(linhas[0].OBS, c.obs) << c.qtd << "/" << c.valor;
        EXPECT_EQ(CorSituacaoVinculo(linhas[0].OBS), c.cor) << c.qtd << "/" << c.valor;
    }
    EXPECT_EQ(CorSituacaoVinculo(QString()), CorVinculo::Padrao);
}

TEST(VinculoPedidoCompra, ModeTotalPrefersQuantityAndValueAndTellsWhatItSkipped)
{
    VinculoPedidosCompra v;
    v.PedidoCompraConcluido = u"Sim"_s;
    QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5, 10), itemNFe(2, 7, 8, 11),
                                itemNFe(3, 7, 8, 12), itemNFe(4, 9, 1, 1, u"CX"_s)};
    itens[1].vDesc = 1; // 0.125 per unit: 0.13
    const ListaPedidosCompra lista =
        listaCom({linhaPedido(20, 1, 7, 8, 12), linhaPedido(20, 2, 7, 8, 99),
                  linhaPedido(20, 3, 7, 3, 11), linhaPedido(20, 4, 9, 1, 1),
                  linhaPedido(21, 1, 5, 1)});
    const QStringList avisos = v.VinculaPedidosCompra(lista, itens, u"Total"_s);
    // quantity and value → item 3; quantity only → item 2; value only → item 2; the unit
    // differs for product 9; product 5 is not in the document.
    ASSERT_EQ(v.cdsPedCompra.size(), 3);
    EXPECT_EQ(v.cdsPedCompra[0].ID_RELACAO, 3);
    EXPECT_EQ(v.cdsPedCompra[1].ID_RELACAO, 2);
    EXPECT_EQ(v.cdsPedCompra[2].ID_RELACAO, 2);
    const LinhaPedCompra &l = v.cdsPedCompra[1];
    EXPECT_EQ(l.PEDIDO, 20);
    EXPECT_EQ(l.ITEM, 2);
    EXPECT_EQ(l.ITEM_NFE, 2);
    EXPECT_DOUBLE_EQ(l.QTD_NFE, 8);
    EXPECT_DOUBLE_EQ(l.VR_UNIT_NFE, 11);
    EXPECT_DOUBLE_EQ(l.DESC_UNIT_NFE, 0.13);
    EXPECT_EQ(l.COD_PROD_NFE, u"F7"_s);
    EXPECT_EQ(l.DESC_PROD_NFE, u"PRODUTO 7 NFE"_s);
    EXPECT_EQ(l.DESC_PROD_VINC, u"PRODUTO 7"_s);
    EXPECT_EQ(l.OBS, u"Ainda não conferido"_s);
    EXPECT_EQ(avisos,
              (QStringList{u"ATENÇÃO! Produto PEDIDO PRODUTO 9 não vinculado ao pedido de compra "
                           "por possuir a unidade do lançamento diferente da unidade do pedido de "
                           "compra! Vinculação continua..."_s,
                           u"ATENÇÃO! Produto do pedido de compra  PEDIDO PRODUTO 5 não "
                           "localizado no documento fiscal. Vinculação continua..."_s}));
    ASSERT_EQ(v.cdsPedidosVinculados.size(), 1);
    EXPECT_EQ(v.cdsPedidosVinculados[0].COD_PED, 20);
    EXPECT_EQ(v.cdsPedidosVinculados[0].CONF_RECEBTOPARCIAL, u"N"_s);
    EXPECT_EQ(v.PedidoCompraConcluido, u"Não"_s);
}

TEST(VinculoPedidoCompra, ModeItemLinksTheCurrentItemsProductOnly)
{
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5), itemNFe(2, 7, 5, 10, u"CX"_s)};
    ListaPedidosCompra lista = listaCom(
        {linhaPedido(20, 1, 7, 2), linhaPedido(20, 2, 8, 2), linhaPedido(21, 1, 7, 3)}, false);
    lista.seleciona(20);
    EXPECT_TRUE(v.VinculaPedidosCompra(lista, itens, u"Item"_s, 0).isEmpty());
    ASSERT_EQ(v.cdsPedCompra.size(), 1);
    EXPECT_EQ(v.cdsPedCompra[0].PEDIDO, 20);
    EXPECT_EQ(v.cdsPedCompra[0].ITEM, 1);
    EXPECT_EQ(v.LinhasDoItem(itens[0]), QList<int>{0});
    EXPECT_TRUE(v.LinhasDoItem(itens[1]).isEmpty());
    EXPECT_EQ(v.VinculaPedidosCompra(lista, itens, u"Item"_s, 1),
              QStringList{u"ATENÇÃO! Produto PRODUTO 7 NFE não vinculado ao pedido de compra por "
                          "possuir a unidade do lançamento diferente da unidade do pedido de "
                          "compra! Vinculação continua..."_s});
}

TEST(VinculoPedidoCompra, TypedOrderReplacedByItsLinesOrRefused)
{
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5)};
    int linha = v.NovaLinha(itens[0]);
    LinhaPedCompra digitada = v.cdsPedCompra[linha];
    digitada.PEDIDO = 30;
    digitada.ITEM = 2;
    v.PostaLinha(linha, digitada);
    const VinculoPedidosCompra::ResultadoDigitado recusa =
        v.VinculaPedidoDigitado(linha, ListaPedidosCompra{}, itens, 0);
    EXPECT_EQ(recusa.recusa, std::optional<QString>(u"Não existe pedido APROVADO com este código e "
                                                    "item para este fornecedor e para este "
                                                    "produto!"_s));
    EXPECT_EQ(v.cdsPedCompra[linha].PEDIDO, 0);
    EXPECT_EQ(v.cdsPedCompra[linha].ITEM, 0);

    digitada.PEDIDO = 30;
    v.PostaLinha(linha, digitada);
    const VinculoPedidosCompra::ResultadoDigitado ok = v.VinculaPedidoDigitado(
        linha, listaCom({linhaPedido(30, 1, 7, 1), linhaPedido(30, 2, 7, 4)}, false), itens, 0);
    EXPECT_FALSE(ok.recusa);
    ASSERT_EQ(v.cdsPedCompra.size(), 2);
    EXPECT_EQ(v.cdsPedCompra[0].ITEM, 1);
    EXPECT_EQ(v.cdsPedCompra[1].ITEM, 2);
    EXPECT_EQ(v.cdsPedidosVinculados.size(), 1);
}

TEST(VinculoPedidoCompra, DeletingTheLastLineOfAnOrderUnlinksTheOrder)
{
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5), itemNFe(2, 8, 5)};
    v.InsereVinculoPedido(linhaPedido(20, 1, 7, 5), itens[0]);
    v.InsereVinculoPedido(linhaPedido(21, 1, 8, 5), itens[1]);
    v.InsereVinculoPedido(linhaPedido(21, 2, 8, 5), itens[1]);
    EXPECT_EQ(v.PerguntaPedidosJaVinculados(),
              u"Já existem 2 pedidos de compra vinculados no recebimento, deseja continuar e "
              "escolher novo(s) pedido(s)?"_s);
    v.ExcluiLinha(1);
    EXPECT_EQ(v.cdsPedidosVinculados.size(), 2);
    v.ExcluiLinha(1);
    ASSERT_EQ(v.cdsPedidosVinculados.size(), 1);
    EXPECT_EQ(v.PerguntaPedidosJaVinculados(),
              u"Já existe um pedido de compra mestre vinculado no recebimento, deseja continuar e "
              "escolher novo(s) pedido(s)?"_s);
    v.Limpa();
    EXPECT_TRUE(v.PerguntaPedidosJaVinculados().isEmpty());
}

TEST(VinculoPedidoCompra, OrderWithoutPartialReceiptNeedsEachOfItsLines)
{
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5), itemNFe(2, 7, 5), itemNFe(3, 8, 1)};
    PedidosLidos lidos;
    lidos[20] = PedidoLido{u"N"_s, {{1, 7}, {2, 8}}};
    lidos[21] = PedidoLido{u"S"_s, {{1, 7}, {2, 8}}};

    // Line 1 linked to two items is still one line: line 2 is missing.
    VinculoPedidosCompra v;
    v.InsereVinculoPedido(linhaPedido(20, 1, 7, 5), itens[0]);
    v.InsereVinculoPedido(linhaPedido(20, 1, 7, 5), itens[1]);
    v.InsereVinculoPedido(linhaPedido(21, 1, 7, 5), itens[1]);
    EXPECT_EQ(PedidosPermitemRecebimento(v.cdsPedidosVinculados, v.cdsPedCompra, lidos),
              std::optional<int>(20));
    EXPECT_EQ(v.cdsPedidosVinculados[0].CONF_RECEBTOPARCIAL, u"N"_s);
    EXPECT_EQ(v.cdsPedidosVinculados[1].CONF_RECEBTOPARCIAL, u"S"_s);

    v.InsereVinculoPedido(linhaPedido(20, 2, 8, 1), itens[2]);
    EXPECT_FALSE(PedidosPermitemRecebimento(v.cdsPedidosVinculados, v.cdsPedCompra, lidos));
    EXPECT_EQ(v.cdsPedidosVinculados[0].CONF_RECEBTOPARCIAL, u"S"_s);
}

TEST(VinculoPedidoCompra, ItemWithoutLinkNamedByCodeAndDescription)
{
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5), itemNFe(2, 8, 5)};
    VinculoPedidosCompra v;
    v.InsereVinculoPedido(linhaPedido(20, 1, 7, 5), itens[0]);
    EXPECT_EQ(ItensComPedidoVinculado(itens, v.cdsPedCompra),
              std::optional<QString>(
                  u"Produto 8 - PRODUTO 8 NFE sem vínculo com algum pedido de compra!"_s));
    v.InsereVinculoPedido(linhaPedido(20, 2, 8, 5), itens[1]);
    EXPECT_FALSE(ItensComPedidoVinculado(itens, v.cdsPedCompra));
    EXPECT_EQ(TotalizaQtdProdutosVinculados({itemNFe(1, 8, 2.5), itemNFe(2, 7, 1),
                                             itemNFe(3, 8, 0.25)})
                  .size(),
              2);
    EXPECT_DOUBLE_EQ(TotalizaQtdProdutosVinculados({itemNFe(1, 8, 2.5), itemNFe(2, 7, 1),
                                                    itemNFe(3, 8, 0.25)})
                         .first()
                         .QTD,
                     2.75);
}

struct CheckVinculo {
    QList<ItemNFeVinculo> itens{itemNFe(1, 7, 10, 10)};
    PedidosLidos lidos;
    ParametrosAceiteCompras p;
    VinculoPedidosCompra v;

    CheckVinculo()
    {
        p.PERC_ACEITE_QTD = 5;
        p.PERC_ACEITE_VLR = 5;
        lidos[20] = PedidoLido{u"S"_s, {{1, 7}, {2, 7}}};
    }
};

TEST(VinculoPedidoCompra, TwoFailuresGiveOneMessageAndStayNotValidated)
{
    CheckVinculo c;
    c.itens[0].QtdVinc = 106;
    c.itens[0].VrUnitVinc = 12;
    c.v.InsereVinculoPedido(linhaPedido(20, 1, 7, 100, 10), c.itens[0]);
    const ResultadoValidaCompras r = c.v.ValidaComprasSobre(c.itens, c.p, c.lidos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, u"Existem um ou mais produtos rejeitados pelo critério de quantidade! | "
                          "Existem um ou mais produtos rejeitados pelo critério de valor!\n"
                          "Impossível continuar!"_s);
    EXPECT_FALSE(c.v.validado());
    EXPECT_EQ(c.v.cdsPedCompra[0].OBS,
              u"Rejeitado, valor recebido fora da porcentagem de aceite"_s);
}

TEST(VinculoPedidoCompra, AllFourBlocksInOrder)
{
    CheckVinculo c;
    c.lidos[20].RECEBTO_PARCIAL = u"N"_s;
    c.itens << itemNFe(2, 8, 1);
    c.itens[0].QtdVinc = 106;
    c.itens[0].VrUnitVinc = 12;
    c.v.InsereVinculoPedido(linhaPedido(20, 1, 7, 100, 10), c.itens[0]);
    const ResultadoValidaCompras r = c.v.ValidaComprasSobre(c.itens, c.p, c.lidos);
    EXPECT_EQ(r.mensagem,
              u"Produto 8 - PRODUTO 8 NFE sem vínculo com algum pedido de compra! | Pedido de "
              "compra nº20 sem permissão para recebimento parcial de itens! | Existem um ou mais "
              "produtos rejeitados pelo critério de quantidade! | Existem um ou mais produtos "
              "rejeitados pelo critério de valor!\nImpossível continuar!"_s);
}

TEST(VinculoPedidoCompra, ASecondCheckStartsFromTheLinkNotFromTheFirstResults)
{
    CheckVinculo c;
    c.v.InsereVinculoPedido(linhaPedido(20, 1, 7, 8, 10), c.itens[0]);
    c.v.InsereVinculoPedido(linhaPedido(20, 2, 7, 4, 10), c.itens[0]);
    EXPECT_TRUE(c.v.ValidaComprasSobre(c.itens, c.p, c.lidos).ok);
    EXPECT_TRUE(c.v.validado());
    EXPECT_EQ(c.v.cdsPedCompra[1].SITUACAO, u"DIP"_s);
    EXPECT_DOUBLE_EQ(c.v.cdsPedCompra[1].QTD_DIVERGENTE, 2);
    EXPECT_EQ(c.v.cdsPedCompra[1].OBS, u"Vinculado, gerado novo pedido"_s);

    // The whole quantity arrives after all: no balance is left from the first check.
    c.itens[0].QtdVinc = 12;
    c.p.DIVERGENCIA_COMPRAS_RECEBTO = 1;
    EXPECT_TRUE(c.v.ValidaComprasSobre(c.itens, c.p, c.lidos).ok);
    for (const LinhaPedCompra &l : c.v.cdsPedCompra) {
        EXPECT_EQ(l.CONF_QTD, u"F"_s);
        EXPECT_EQ(l.SITUACAO, u"FIN"_s);
        EXPECT_DOUBLE_EQ(l.QTD_DIVERGENTE, 0);
        EXPECT_TRUE(l.OBS_PEDIDO.isEmpty());
    }

    // One more line after a success undoes the validation.
    c.v.NovaLinha(c.itens[0]);
    EXPECT_FALSE(c.v.validado());
    // …and the check drops it again, as a line without order.
    EXPECT_TRUE(c.v.ValidaComprasSobre(c.itens, c.p, c.lidos).ok);
    EXPECT_EQ(c.v.cdsPedCompra.size(), 2);
    // Removing a line undoes it too.
    c.v.ExcluiLinha(1);
    EXPECT_FALSE(c.v.validado());
}

TEST(VinculoPedidoCompra, ConcludedLookupRelinksFromScratch)
{
    VinculoPedidosCompra v;
    const QList<ItemNFeVinculo> itens{itemNFe(1, 7, 5)};
    v.InsereVinculoPedido(linhaPedido(19, 1, 7, 5), itens[0]);
    const ListaPedidosCompra lista = listaCom({linhaPedido(20, 1, 7, 5)});
    EXPECT_TRUE(v.AplicaConsultaConcluida(lista, itens).isEmpty());
    EXPECT_EQ(v.cdsPedCompra.size(), 1); // not concluded: nothing changes
    EXPECT_EQ(v.cdsPedCompra[0].PEDIDO, 19);
    v.PedidoCompraConcluido = u"Sim"_s;
    v.AplicaConsultaConcluida(lista, itens);
    ASSERT_EQ(v.cdsPedCompra.size(), 1);
    EXPECT_EQ(v.cdsPedCompra[0].PEDIDO, 20);
    ASSERT_EQ(v.cdsPedidosVinculados.size(), 1);
    EXPECT_EQ(v.cdsPedidosVinculados[0].COD_PED, 20);
    EXPECT_EQ(v.PedidoCompraConcluido, u"Não"_s);
}

TEST(VinculoPedidoCompra, OrdersQuotedInTheDocumentAreTicked)
{
    ListaPedidosCompra lista =
        listaCom({linhaPedido(20, 1, 7, 5), linhaPedido(21, 1, 7, 5), linhaPedido(22, 1, 7, 5)},
                 false);
    EXPECT_EQ(MarcaPedidosXML(lista, {21, 99, 22, 21}), 2);
    EXPECT_EQ(lista.selecionados(), 2);
    EXPECT_EQ(lista.tb_ped[0].SELECIONA, u"N"_s);
    EXPECT_EQ(lista.tb_ped[1].SELECIONA, u"S"_s);

    // The import then links the ticked orders in mode "Total".
    VinculoPedidosCompra v;
    v.VinculaPedidosCompra(lista, {itemNFe(1, 7, 5), itemNFe(2, 7, 5)}, u"Total"_s);
    ASSERT_EQ(v.cdsPedidosVinculados.size(), 2);
    EXPECT_EQ(v.cdsPedidosVinculados[0].COD_PED, 21);
    EXPECT_EQ(v.cdsPedidosVinculados[1].COD_PED, 22);
}

} // namespace
