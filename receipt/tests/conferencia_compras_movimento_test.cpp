/*
 * Checks the matching of a goods entry's items against the purchase orders they are linked to.
 * Apart from the last test, which links orders from a ticked list, the tests hang links on a
 * ConferenciaComprasMovimento with liga, run ConfereComprasSobre on order data held in memory, and
 * read the verdict from the result and from the links, which are rewritten in place. The object
 * keeps its links and validated flag between runs, so conferring twice also shows what an earlier
 * run leaves behind. Quantity and unit value have a table of cases each, with the other side kept
 * equal.
 */
#include "receipt/entrada/conferencia_compras_movimento.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

// The default unit value of 10 equals the default in vinculo, so a test about quantities passes
// the value check even at zero tolerance.
ItemConferenciaCompras itemEntrada(int item, int produto, double qtd, double valor = 10)
{
    ItemConferenciaCompras i;
    i.ITEM = item;
    i.COD_PROD = produto;
    i.DESCRICAO = u"PRODUTO %1"_s.arg(produto);
    i.UNID = u"UN"_s;
    i.QTD = qtd;
    i.VRUNIT = valor;
    return i;
}

// One link of `item` to line `linha` of order `pedido`, ordered `qtd` at `valor`.
VinculoCompraMovimento vinculo(const ItemConferenciaCompras &item, int pedido, int linha,
                               double qtd, double valor = 10)
{
    VinculoCompraMovimento v;
    v.COD_EMP = 1;
    v.COD_PED_CC = pedido;
    v.IT_COD_PED_CC = linha;
    v.UNID = u"UN"_s;
    v.COD_PROD = item.COD_PROD;
    // Ties the link to the entry line by its item number, not just by product; two entry lines of
    // the same product stay distinguishable this way.
    v.IT_COD_LANC_CE = item.ITEM;
    v.QTD_REC = qtd;
    v.VR_UNIT = valor;
    return v;
}

// Orders that all allow partial receipt.
PedidosLidos parciais(const ConferenciaComprasMovimento &c)
{
    // Builds its map from the orders registered so far, so it has to be called after the last
    // liga. An order linked later would be absent from it.
    PedidosLidos lidos;
    for (const PedidoVinculado &p : c.cdsPedidosVinculados)
        lidos[p.COD_PED].RECEBTO_PARCIAL = u"S"_s;
    return lidos;
}

// Both steps belong together: the link goes into cdsPedCompra and its order into
// cdsPedidosVinculados, the list that parciais walks.
void liga(ConferenciaComprasMovimento &c, const VinculoCompraMovimento &v)
{
    c.cdsPedCompra << v;
    c.RegistraPedidoVinculado(v.COD_EMP, v.COD_PED_CC);
}

// The texts are compared whole, so a changed accent or comma in a message makes the cases fail.
const QString kOk = u"Vinculado OK"_s;
const QString kAceite = u"Vinculado dentro da porcentagem de aceite (Qtd/Valor)"_s;
const QString kNovo = u"Vinculado, gerado novo pedido"_s;
const QString kForaQtd = u"Vinculado, fora do % de aceite de QTD"_s;
const QString kRejQtd =
    u"Rejeitado, quantidade recebida maior que a do pedido, fora da porcentagem de aceite"_s;
const QString kMsgQtd =
    u"Existem um ou mais produtos rejeitados pelo critério de quantidade, impossível continuar!"_s;
const QString kSucesso = u"Validação de compras feita com sucesso!"_s;

// conf, situacao, resto and obs run parallel to pedidas: the test reads entry i of each for link
// i, so a new case needs lists of the same length.
struct CasoQtd {
    const char *nome;
    double recebido;
    QList<double> pedidas; // one link per order, orders 1, 2…
    double perc;
    int divergencia;
    // Expected CONF_QTD per link, as the cases pair them: F fits, A is accepted within tolerance,
    // P leaves a remainder for a new order, D is finalised with divergence, R is rejected, N is
    // left unconferred.
    QList<const char *> conf;
    QList<const char *> situacao;
    QList<double> resto;
    QList<QString> obs;
    QString mensagem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CasoQtd;
// a failing case is then shown by its name instead of a dump of its bytes.
void PrintTo(const CasoQtd &c, std::ostream *os)
{
    *os << c.nome;
}

class ConferenciaQuantidade : public ::testing::TestWithParam<CasoQtd> {};

TEST_P(ConferenciaQuantidade, MarksEachLinkAndGivesTheConferenceMessage)
{
    const CasoQtd &c = GetParam();
    const ItemConferenciaCompras item = itemEntrada(1, 7, c.recebido);
    ConferenciaComprasMovimento conf;
    // Each link goes to an order of its own, numbered from 1, so a case with two quantities means
    // two orders sharing one entry item.
    for (int i = 0; i < c.pedidas.size(); ++i)
        liga(conf, vinculo(item, i + 1, 1, c.pedidas.at(i)));
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_QTD = c.perc;
    p.DIVERGENCIA_COMPRAS_RECEBTO = c.divergencia;
    const ResultadoConferenciaCompras r = conf.ConfereComprasSobre({item}, p, parciais(conf));
    EXPECT_EQ(r.mensagem, c.mensagem);
    EXPECT_EQ(r.ok, c.mensagem == kSucesso);
    // The flag follows the result here because the object is new. A refusal does not clear a flag
    // set earlier, as AFailedConferenceLeavesTheFlagAndARemainderIsRecomputed shows.
    EXPECT_EQ(conf.validado(), r.ok);
    for (int i = 0; i < c.pedidas.size(); ++i) {
        const VinculoCompraMovimento &v = conf.cdsPedCompra.at(i);
        EXPECT_EQ(v.CONF_QTD, QString::fromLatin1(c.conf.at(i))) << "vínculo " << i;
        EXPECT_EQ(v.SITUACAO, QString::fromLatin1(c.situacao.at(i))) << "vínculo " << i;
        EXPECT_DOUBLE_EQ(v.QTD_IT_COD_PED_CC_NOVO, c.resto.at(i)) << "vínculo " << i;
        EXPECT_EQ(v.OBS, c.obs.at(i)) << "vínculo " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConferenciaCompras, ConferenciaQuantidade,
    ::testing::Values(
        CasoQtd{"two links fill the item", 10, {6, 4}, 0, 0, {"F", "F"}, {"FIN", "FIN"},
                {0, 0}, {kOk, kOk}, kSucesso},
        CasoQtd{"short within tolerance", 9.5, {10}, 5, 0, {"A"}, {"DIQ"}, {0}, {kAceite},
                kSucesso},
        CasoQtd{"over exactly at the tolerance", 10.5, {10}, 5, 0, {"A"}, {"DIQ"}, {0},
                {kAceite}, kSucesso},
        CasoQtd{"over within tolerance: the last link takes it", 10.4, {6, 4}, 5, 0,
                {"F", "A"}, {"FIN", "DIQ"}, {0, 0}, {kOk, kAceite}, kSucesso},
        CasoQtd{"short beyond tolerance: remainder order", 9, {10}, 5, 0, {"P"}, {"DIP"}, {1},
                {kNovo}, kSucesso},
        CasoQtd{"two links of 8, 10 received", 10, {8, 8}, 0, 0, {"F", "P"}, {"FIN", "DIP"},
                {0, 6}, {kOk, kNovo}, kSucesso},
        CasoQtd{"three links of 8: shortfalls add up", 10, {8, 8, 8}, 0, 0, {"F", "P", "P"},
                {"FIN", "DIP", "DIP"}, {0, 6, 8}, {kOk, kNovo, kNovo}, kSucesso},
        CasoQtd{"short beyond tolerance: finalised with divergence", 9, {10}, 5, 1, {"D"},
                {"FIN"}, {1}, {kForaQtd}, kSucesso},
        CasoQtd{"short beyond tolerance: other parameter leaves it", 9, {10}, 5, 2, {"N"}, {""},
                {0}, {kOk}, kSucesso},
        CasoQtd{"over beyond tolerance rejected", 11, {10}, 5, 0, {"R"}, {""}, {0}, {kRejQtd},
                kMsgQtd},
        CasoQtd{"quantities equal at three decimals", 0.1 + 0.2, {0.3}, 0, 0, {"F"}, {"FIN"},
                {0}, {kOk}, kSucesso}));

TEST(ConferenciaCompras, StopsAtTheFirstItemRejectedByQuantity)
{
    // 11 received against 10 is 1 over, beyond the 0.5 that 5 % allows, while the second item
    // would fit its link exactly.
    const ItemConferenciaCompras um = itemEntrada(1, 7, 11), dois = itemEntrada(2, 8, 5);
    ConferenciaComprasMovimento conf;
    liga(conf, vinculo(um, 1, 1, 10));
    liga(conf, vinculo(dois, 1, 2, 5));
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_QTD = 5;
    const ResultadoConferenciaCompras r = conf.ConfereComprasSobre({um, dois}, p, parciais(conf));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, kMsgQtd);
    EXPECT_EQ(conf.cdsPedCompra.at(0).CONF_QTD, u"R"_s);
    // The second link still reads N although its quantities agree, which shows that the loop ended
    // at the first rejection.
    EXPECT_EQ(conf.cdsPedCompra.at(1).CONF_QTD, u"N"_s);
    EXPECT_EQ(conf.cdsPedCompra.at(1).OBS, u"Ainda não conferido"_s);
}

TEST(ConferenciaCompras, ItemsOfOneProductAreConferredEachOnItsOwn)
{
    // By product the two items would fit 10 against 10; item by item one is short.
    const ItemConferenciaCompras um = itemEntrada(1, 7, 4), dois = itemEntrada(2, 7, 6);
    ConferenciaComprasMovimento conf;
    liga(conf, vinculo(um, 1, 1, 5));
    liga(conf, vinculo(dois, 2, 1, 5));
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_QTD = 5;
    const ResultadoConferenciaCompras r = conf.ConfereComprasSobre({um, dois}, p, parciais(conf));
    EXPECT_FALSE(r.ok);
    // Item 1 is 1 short of 5, beyond the 0.25 tolerated, so its link gets a remainder of 1. That
    // mark stays although item 2, 6 against 5, then refuses the whole conference.
    EXPECT_EQ(conf.cdsPedCompra.at(0).CONF_QTD, u"P"_s);
    EXPECT_DOUBLE_EQ(conf.cdsPedCompra.at(0).QTD_IT_COD_PED_CC_NOVO, 1);
    EXPECT_EQ(conf.cdsPedCompra.at(1).CONF_QTD, u"R"_s);
}

struct CasoValor {
    const char *nome;
    double valorEntrada;
    double valorPedido;
    double perc;
    // 0 compares the item's own unit value; the cases with 1 and 2 both compare the landed value,
    // with taxes, freight and other charges added and the discount taken off.
    int tipoValor;
    const char *conf;
    const char *situacao;
    bool ok;
};

void PrintTo(const CasoValor &c, std::ostream *os)
{
    *os << c.nome;
}

class ConferenciaValor : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ConferenciaValor, ComparesTheEntryUnitValueWithTheOrder)
{
    const CasoValor &c = GetParam();
    ItemConferenciaCompras item = itemEntrada(1, 7, 4, c.valorEntrada);
    // Spread over 4 units, each share rounded to 2 decimals.
    item.VR_ICMS_ST = 1.30;
    // The rounding of each share decides the landed cases. The charges less the discount come to
    // 5.60, or 1.40 per unit, which would give 11.40 if rounded once; rounded share by share they
    // give 11.41, the order value that must match at zero tolerance.
    item.VLR_IPI = 1.0;
    item.VR_FRETE = 2.0;
    item.VR_SEGURO = 0.50;
    item.VR_DESCONTO = 0.70;
    item.VR_DESPACESS = 1.50;
    ConferenciaComprasMovimento conf;
    // 4 received against 4 ordered, so the quantity check passes and the unit value alone decides
    // the outcome.
    liga(conf, vinculo(item, 1, 1, 4, c.valorPedido));
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_VLR = c.perc;
    p.TIPO_VALOR = c.tipoValor;
    const ResultadoConferenciaCompras r = conf.ConfereComprasSobre({item}, p, parciais(conf));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.mensagem, c.ok ? kSucesso
                               : u"Existem um ou mais produtos rejeitados pelo critério de "
                                 "valor, impossível continuar!"_s);
    EXPECT_EQ(conf.cdsPedCompra.at(0).CONF_VALOR, QString::fromLatin1(c.conf));
    // A link refused by value still carries FIN: the quantity step has already set it and the
    // refusal leaves it in place.
    EXPECT_EQ(conf.cdsPedCompra.at(0).SITUACAO, QString::fromLatin1(c.situacao));
    if (!c.ok) {
        EXPECT_EQ(conf.cdsPedCompra.at(0).OBS,
                  u"Rejeitado, valor recebido fora da porcentagem de aceite"_s);
    }
}

// At 5 % an order value of 10 accepts up to 10.50, so 10.51 is refused, and so is the landed
// 11.41. At zero tolerance 10.004 still passes, as values are compared at two decimals.
INSTANTIATE_TEST_SUITE_P(
    ConferenciaCompras, ConferenciaValor,
    ::testing::Values(
        CasoValor{"equal", 10, 10, 0, 0, "F", "FIN", true},
        CasoValor{"equal at two decimals", 10.004, 10, 0, 0, "F", "FIN", true},
        CasoValor{"exactly at the tolerance", 10.5, 10, 5, 0, "A", "DIV", true},
        CasoValor{"beyond the tolerance", 10.51, 10, 5, 0, "R", "FIN", false},
        // 10 + 0.33 + 0.25 + 0.50 + 0.13 + 0.38 - 0.18 = 11.41
        CasoValor{"landed value", 10, 11.41, 0, 1, "F", "FIN", true},
        CasoValor{"any other kind is the landed value", 10, 11.41, 0, 2, "F", "FIN", true},
        CasoValor{"landed value refused against the item value", 10, 10, 5, 1, "R", "FIN",
                  false}));

TEST(ConferenciaCompras, RefusesAnItemWithoutLinkNamingIt)
{
    // The first item is linked and fits, so the refusal can come from the second alone, and the
    // message must name product 8.
    const ItemConferenciaCompras um = itemEntrada(1, 7, 4), dois = itemEntrada(2, 8, 5);
    ConferenciaComprasMovimento conf;
    liga(conf, vinculo(um, 1, 1, 4));
    const ResultadoConferenciaCompras r = conf.ConfereComprasSobre({um, dois}, {}, parciais(conf));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, u"Produto 8 - PRODUTO 8 sem vínculo com algum pedido de compra, "
                          "impossível continuar!"_s);
    EXPECT_FALSE(conf.validado());
}

TEST(ConferenciaCompras, AnOrderWithoutPartialReceiptMustBeLinkedWhole)
{
    const ItemConferenciaCompras um = itemEntrada(1, 7, 4), dois = itemEntrada(2, 8, 5);
    ConferenciaComprasMovimento conf;
    liga(conf, vinculo(um, 55, 1, 4));
    liga(conf, vinculo(dois, 55, 2, 5));
    PedidosLidos lidos;
    lidos[55].RECEBTO_PARCIAL = u"N"_s;
    lidos[55].linhas = {{1, 7}, {2, 8}, {3, 9}};
    ResultadoConferenciaCompras r = conf.ConfereComprasSobre({um, dois}, {}, lidos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, u"Pedido de compra nº55 sem permissão para recebimento parcial de "
                          "itens, impossível continuar!"_s);
    lidos[55].linhas.removeLast();
    r = conf.ConfereComprasSobre({um, dois}, {}, lidos);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(conf.cdsPedidosVinculados.at(0).CONF_RECEBTOPARCIAL, u"S"_s);
}

TEST(ConferenciaCompras, AFailedConferenceLeavesTheFlagAndARemainderIsRecomputed)
{
    const ItemConferenciaCompras item = itemEntrada(1, 7, 10);
    ConferenciaComprasMovimento conf;
    VinculoCompraMovimento lido = vinculo(item, 1, 1, 10);
    // A stale remainder: 10 received against 10 leaves nothing over, so a conference that kept the
    // stored 2 would fail the check at the end.
    lido.QTD_IT_COD_PED_CC_NOVO = 2; // read back from an earlier save
    lido.SITUACAO = u"DIP"_s;
    liga(conf, lido);
    conf.SinalizaValidacaoCompras(u"Valida"_s);
    ParametrosAceiteCompras p;
    p.PERC_ACEITE_VLR = 0;
    const ResultadoConferenciaCompras recusa =
        conf.ConfereComprasSobre({itemEntrada(1, 7, 10, 12)}, p, parciais(conf));
    EXPECT_FALSE(recusa.ok);
    EXPECT_TRUE(conf.validado());
    EXPECT_TRUE(conf.ConfereComprasSobre({item}, p, parciais(conf)).ok);
    EXPECT_DOUBLE_EQ(conf.cdsPedCompra.at(0).QTD_IT_COD_PED_CC_NOVO, 0);
    EXPECT_EQ(conf.cdsPedCompra.at(0).SITUACAO, u"FIN"_s);
}

TEST(ConferenciaCompras, LinksTheTickedOrdersWhoseUnitMatches)
{
    ListaPedidosCompra lista;
    // Order 10 is ticked with a matching unit, 11 is ticked but in another unit, and 12 matches
    // but is not ticked; one link and one refusal must come out.
    for (int pedido : {10, 11, 12}) {
        PedidoCompraLista p;
        p.COD_EMP = 1;
        p.COD_PED = pedido;
        p.SELECIONA = pedido == 12 ? u"N"_s : u"S"_s;
        lista.tb_ped << p;
        for (int linha : {1, 2}) {
            ItemPedidoCompraLista l;
            l.COD_EMP = 1;
            l.COD_PED = pedido;
            l.ITEM = linha;
            l.COD_PROD = linha == 1 ? 3 : 7;
            l.QTD = 6;
            l.VR_UNIT = 2.5;
            l.UNID = pedido == 11 ? u"CX"_s : u"UN"_s;
            lista.tb_ped_it << l;
        }
    }
    ConferenciaComprasMovimento conf;
    // The flag is raised first so that the later check proves that linking an order clears it.
    conf.SinalizaValidacaoCompras(u"Valida"_s);
    const QStringList recusas = conf.VinculaPedidosSelecionados(lista, itemEntrada(4, 7, 6), 0);
    EXPECT_EQ(recusas, QStringList{u"ATENÇÃO! Unidade do produto no pedido de compra difere da "
                                   "unidade no lançamento. Impossível efetuar o vínculo!"_s});
    ASSERT_EQ(conf.cdsPedCompra.size(), 1);
    // A reference into the list, so its fields are read before ExcluiVinculo removes the element.
    const VinculoCompraMovimento &v = conf.cdsPedCompra.first();
    EXPECT_EQ(v.COD_PED_CC, 10);
    EXPECT_EQ(v.IT_COD_PED_CC, 2);
    EXPECT_EQ(v.IT_COD_LANC_CE, 4);
    EXPECT_DOUBLE_EQ(v.QTD_REC, 6);
    EXPECT_DOUBLE_EQ(v.VR_UNIT, 2.5);
    EXPECT_EQ(v.OBS, u"Ainda não conferido"_s);
    EXPECT_FALSE(conf.validado());
    ASSERT_EQ(conf.cdsPedidosVinculados.size(), 1);
    // Order 10 has no other link, so taking this one away must also drop the order from the linked
    // orders.
    conf.ExcluiVinculo(0);
    EXPECT_TRUE(conf.cdsPedidosVinculados.isEmpty());
}

} // namespace
