/*
 * Keeps in memory the links between the items of a stock entry and purchase order lines, and
 * judges them by rules shared with the goods receipt. The links live in cdsPedCompra, and
 * cdsPedidosVinculados holds each order they name once. A conference step copies the links out
 * with linhas(), lets the shared rules mark the copy and brings the outcomes back by position with
 * aplica(). ConfereComprasSobre runs the steps in a fixed order and stops at the first refusal;
 * only a full pass marks the movement validated, and linking orders takes that mark away.
 */
#include "receipt/entrada/conferencia_compras_movimento.h"

#include "framework/db/ry_application_context.h"

#include <algorithm>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

// ITEM and posicao both take the entry's item number, the same number linhas() puts in ID_RELACAO
// and ITEM_NFE, so the rules can pair an item with its links.
ItemNFeVinculo ItemVinculoDaEntrada(const ItemConferenciaCompras &i)
{
    ItemNFeVinculo v;
    v.ITEM = i.ITEM;
    v.posicao = i.ITEM;
    v.ProdutoVinc = i.COD_PROD;
    v.UnidProdCad = i.UNID;
    v.QtdVinc = i.QTD;
    v.VrUnitVinc = i.VRUNIT;
    v.vDesc = i.VR_DESCONTO;
    v.VrICMSST = i.VR_ICMS_ST;
    v.vIPI = i.VLR_IPI;
    v.vFrete = i.VR_FRETE;
    v.vSeguro = i.VR_SEGURO;
    v.vOutras = i.VR_DESPACESS;
    v.CodProd = QString::number(i.COD_PROD);
    v.Produto = i.DESCRICAO;
    return v;
}

namespace {

// The entry's order is kept, one element for each item, with no filtering or grouping here.
QList<ItemNFeVinculo> itensVinculo(const QList<ItemConferenciaCompras> &itens)
{
    QList<ItemNFeVinculo> v;
    v.reserve(itens.size());
    for (const ItemConferenciaCompras &i : itens)
        v << ItemVinculoDaEntrada(i);
    return v;
}

} // namespace

// A code of zero or less counts as missing, and so does a unit made only of blanks. A row fresh
// from NovoVinculo lacks all three and is therefore incomplete.
bool VinculoIncompleto(const VinculoCompraMovimento &v)
{
    return v.COD_PED_CC <= 0 || v.IT_COD_PED_CC <= 0 || v.UNID.trimmed().isEmpty();
}

std::optional<ListaPedidosCompra> PesquisaPedidosMovimento(db::Database &db,
                                                           const FiltroPedidosAprovados &filtro)
{
    ParametrosAceiteCompras params = LeParametrosAceiteCompras(db);
    // The goods receipt's own choices of orders do not apply to a keyed entry.
    params.EXIBE_ESTOQUE_CD = u"N"_s;
    // Both choices are overwritten in the local copy only; ConfereCompras reads the parameters
    // again for itself.
    params.CONSIDERA_PED_EMPROCESSO = u"N"_s;
    return PesquisaPedidosAprovados(db, params, filtro);
}

// The quantity step and the value step both take their options from here, so a change affects the
// two alike.
OpcoesConferencia OpcoesConferenciaMovimento()
{
    OpcoesConferencia op;
    op.porItem = true;
    op.ultimaLinhaAceita = true;
    op.paraNaRejeicao = true;
    op.casasQtd = 3;
    op.casasValor = 2;
    return op;
}

// Works on its own copy, so the caller's parameters stay as read. TIPO_VALOR is folded to two
// cases: 0 stays 0, while 1, 2 or a negative number becomes 1.
ParametrosAceiteCompras ParametrosConferenciaMovimento(ParametrosAceiteCompras lidos)
{
    lidos.TIPO_VALOR = lidos.TIPO_VALOR == 0 ? 0 : 1;
    lidos.ACEITA_QTD_INF_PERC_ACEITE = u"N"_s;
    lidos.ACEITA_VLR_INF_PERC_ACEITE = u"N"_s;
    return lidos;
}

// The comparison is exact: "Validar", "valida" or an empty text clears the flag.
void ConferenciaComprasMovimento::SinalizaValidacaoCompras(const QString &estado)
{
    validado_ = estado == u"Valida"_s;
}

// Product and item number must both match. If the product of item 3 is changed, the rows linked
// for the old product stop counting and the item is reported as unlinked. The indices hold only
// until cdsPedCompra gains or loses a row.
QList<int> ConferenciaComprasMovimento::VinculosDoItem(const ItemConferenciaCompras &item) const
{
    QList<int> indices;
    for (int i = 0; i < cdsPedCompra.size(); ++i)
        if (cdsPedCompra.at(i).COD_PROD == item.COD_PROD &&
            cdsPedCompra.at(i).IT_COD_LANC_CE == item.ITEM)
            indices << i;
    return indices;
}

// One row comes out for each link, in the same order, because aplica() pairs them again by index
// alone.
QList<LinhaPedCompra> ConferenciaComprasMovimento::linhas() const
{
    QList<LinhaPedCompra> r;
    r.reserve(cdsPedCompra.size());
    for (const VinculoCompraMovimento &v : cdsPedCompra) {
        LinhaPedCompra l;
        l.COD_EMP = v.COD_EMP;
        l.PEDIDO = v.COD_PED_CC;
        l.ITEM = v.IT_COD_PED_CC;
        l.UNID = v.UNID;
        l.QTD = v.QTD_REC;
        l.VR_UNIT = v.VR_UNIT;
        l.COD_PROD = v.COD_PROD;
        l.ID_RELACAO = v.IT_COD_LANC_CE;
        l.ITEM_NFE = v.IT_COD_LANC_CE;
        l.CONF_QTD = v.CONF_QTD;
        l.CONF_VALOR = v.CONF_VALOR;
        l.SITUACAO = v.SITUACAO;
        l.OBS = v.OBS;
        l.OBS_PEDIDO = v.OBS_PEDIDO;
        l.QTD_DIVERGENTE = v.QTD_IT_COD_PED_CC_NOVO;
        r << l;
    }
    return r;
}

// Copies back only what a conference decides; order, item, quantity and price of the link stay
// untouched. The list must still be in the order linhas() gave it, or outcomes would land on the
// wrong links.
void ConferenciaComprasMovimento::aplica(const QList<LinhaPedCompra> &linhas)
{
    for (int i = 0; i < cdsPedCompra.size() && i < linhas.size(); ++i) {
        VinculoCompraMovimento &v = cdsPedCompra[i];
        const LinhaPedCompra &l = linhas.at(i);
        v.CONF_QTD = l.CONF_QTD;
        v.CONF_VALOR = l.CONF_VALOR;
        v.SITUACAO = l.SITUACAO;
        v.OBS = l.OBS;
        v.OBS_PEDIDO = l.OBS_PEDIDO;
        v.QTD_IT_COD_PED_CC_NOVO = l.QTD_DIVERGENTE;
    }
}

// An order is identified by company and number together. Registering it again adds no second row
// but puts its partial receipt mark back to "N".
void ConferenciaComprasMovimento::RegistraPedidoVinculado(int empresa, int pedido)
{
    for (PedidoVinculado &p : cdsPedidosVinculados)
        if (p.COD_EMP == empresa && p.COD_PED == pedido) {
            p.CONF_RECEBTOPARCIAL = u"N"_s;
            return;
        }
    cdsPedidosVinculados.append({empresa, pedido, u"N"_s});
}

// Works through the orders ticked "S" and appends one link for each that has the product in the
// same unit. An order without the product is passed over silently, while a unit mismatch leaves a
// message in the returned list.
QStringList ConferenciaComprasMovimento::VinculaPedidosSelecionados(
    const ListaPedidosCompra &lista, const ItemConferenciaCompras &item, int lanc)
{
    QStringList recusas;
    for (const PedidoCompraLista &pedido : lista.tb_ped) {
        if (pedido.SELECIONA != u"S"_s)
            continue;
        const QList<ItemPedidoCompraLista> linhasPedido =
            lista.linhasDoPedido(pedido.COD_EMP, pedido.COD_PED);
        const auto linha = std::find_if(linhasPedido.begin(), linhasPedido.end(),
                                        [&](const ItemPedidoCompraLista &l) {
                                            return l.COD_PROD == item.COD_PROD;
                                        });
        if (linha == linhasPedido.end())
            continue;
        if (linha->UNID.trimmed() != item.UNID.trimmed()) {
            recusas << u"ATENÇÃO! Unidade do produto no pedido de compra difere da unidade no "
                       "lançamento. Impossível efetuar o vínculo!"_s;
            continue;
        }
        VinculoCompraMovimento v;
        v.COD_EMP = linha->COD_EMP;
        v.COD_PED_CC = linha->COD_PED;
        v.IT_COD_PED_CC = linha->ITEM;
        v.UNID = linha->UNID;
        v.COD_PROD = linha->COD_PROD;
        v.COD_LANC_CE = lanc;
        v.IT_COD_LANC_CE = item.ITEM;
        // The whole quantity of the order line is taken, whatever the entry item's own quantity
        // is.
        v.QTD_REC = linha->QTD;
        v.VR_UNIT = linha->VR_UNIT;
        v.OBS = u"Ainda não conferido"_s;
        cdsPedCompra << v;
        RegistraPedidoVinculado(linha->COD_EMP, linha->COD_PED);
    }
    // Runs even when nothing was linked, so after this call the movement has to be conferred
    // again.
    SinalizaValidacaoCompras(u"Validar"_s);
    return recusas;
}

// No order is registered, since the row names none yet. The index returned is that of the last
// row: with three rows present, the new one is 3.
int ConferenciaComprasMovimento::NovoVinculo(const ItemConferenciaCompras &item, int lanc)
{
    VinculoCompraMovimento v;
    v.COD_EMP = db::currentCompany();
    v.COD_PROD = item.COD_PROD;
    v.COD_LANC_CE = lanc;
    v.IT_COD_LANC_CE = item.ITEM;
    cdsPedCompra << v;
    return int(cdsPedCompra.size()) - 1;
}

// The list of orders is taken by value because the typed order is ticked in it before the common
// linking code reads the ticks. An index out of range gives an empty result, with neither refusal
// nor notices.
ConferenciaComprasMovimento::ResultadoDigitado ConferenciaComprasMovimento::VinculaPedidoDigitado(
    int indice, ListaPedidosCompra encontrados, const ItemConferenciaCompras &item, int lanc)
{
    ResultadoDigitado r;
    if (indice < 0 || indice >= cdsPedCompra.size())
        return r;
    const int pedido = cdsPedCompra.at(indice).COD_PED_CC;
    if (!encontrados.seleciona(pedido)) {
        r.recusa = textos_vinculo::semPedidoDigitado();
        return r;
    }
    // The typed row goes only after its order was found, so a refused one stays for correction.
    // The replacement is appended at the end, so indices after this one shift. If the unit differs
    // nothing replaces the row, and avisos tells why.
    cdsPedCompra.removeAt(indice);
    r.avisos = VinculaPedidosSelecionados(encontrados, item, lanc);
    removePedidosSemVinculo();
    return r;
}

// An order stays while at least one link names its company and number, so removing one of two
// links to it changes nothing here.
void ConferenciaComprasMovimento::removePedidosSemVinculo()
{
    cdsPedidosVinculados.removeIf([this](const PedidoVinculado &p) {
        return std::none_of(cdsPedCompra.begin(), cdsPedCompra.end(),
                            [&](const VinculoCompraMovimento &v) {
                                return v.COD_EMP == p.COD_EMP && v.COD_PED_CC == p.COD_PED;
                            });
    });
}

void ConferenciaComprasMovimento::ExcluiVinculo(int indice)
{
    if (indice < 0 || indice >= cdsPedCompra.size())
        return;
    cdsPedCompra.removeAt(indice);
    removePedidosSemVinculo();
}

// Incomplete rows of other items are kept. The linked orders are looked over again only if a row
// really went.
void ConferenciaComprasMovimento::ExcluiVinculosIncompletos(int itemLanc)
{
    const qsizetype antes = cdsPedCompra.size();
    cdsPedCompra.removeIf([&](const VinculoCompraMovimento &v) {
        return v.IT_COD_LANC_CE == itemLanc && VinculoIncompleto(v);
    });
    if (cdsPedCompra.size() != antes)
        removePedidosSemVinculo();
}

// Stops at the first unlinked item in list order; an empty list passes.
std::optional<QString> ConferenciaComprasMovimento::VerificaItensSemVinculo(
    const QList<ItemConferenciaCompras> &itens) const
{
    for (const ItemConferenciaCompras &item : itens)
        if (VinculosDoItem(item).isEmpty())
            return u"Produto "_s + QString::number(item.COD_PROD) + u" - "_s + item.DESCRICAO +
                   u" sem vínculo com algum pedido de compra, impossível continuar!"_s;
    return std::nullopt;
}

// The value returned is the number of the order that refuses partial receipt; an empty optional
// lets the conference go on.
std::optional<int> ConferenciaComprasMovimento::VerificaRecebimentoParcial(const PedidosLidos &lidos)
{
    return PedidosPermitemRecebimento(cdsPedidosVinculados, linhas(), lidos);
}

// Items are totalled before the comparison. The outcomes are copied back whether or not the step
// passes, so rejected links carry their marks too.
bool ConferenciaComprasMovimento::ConfereQuantidadeCompras(
    const QList<ItemConferenciaCompras> &itens, const ParametrosAceiteCompras &params)
{
    const OpcoesConferencia op = OpcoesConferenciaMovimento();
    QList<LinhaPedCompra> l = linhas();
    const bool ok = ValidaQuantidadePedidos(
        l, TotalizaQtdProdutosVinculados(itensVinculo(itens), op),
        ParametrosConferenciaMovimento(params), op);
    aplica(l);
    return ok;
}

// Unlike the quantity step, this one hands over the items one by one instead of their totals.
bool ConferenciaComprasMovimento::ConfereValorCompras(const QList<ItemConferenciaCompras> &itens,
                                                      const ParametrosAceiteCompras &params)
{
    QList<LinhaPedCompra> l = linhas();
    const bool ok = ValidaValorPedidos(l, itensVinculo(itens),
                                       ParametrosConferenciaMovimento(params),
                                       OpcoesConferenciaMovimento());
    aplica(l);
    return ok;
}

// Has to run after a step has stored its marks, since it starts from the links as they stand.
void ConferenciaComprasMovimento::AtualizaObsVinculos()
{
    QList<LinhaPedCompra> l = linhas();
    AtualizaSituacaoVinculos(l);
    aplica(l);
}

// Parameters and orders are read again at each call, so changes made in the database since the
// last conference count. The judging itself is left to ConfereComprasSobre, which needs no
// database.
ResultadoConferenciaCompras
ConferenciaComprasMovimento::ConfereCompras(db::Database &db,
                                            const QList<ItemConferenciaCompras> &itens)
{
    const ParametrosAceiteCompras params = LeParametrosAceiteCompras(db);
    const PedidosLidos lidos = LePedidosVinculados(db, cdsPedidosVinculados);
    return ConfereComprasSobre(itens, params, lidos);
}

ResultadoConferenciaCompras
ConferenciaComprasMovimento::ConfereComprasSobre(const QList<ItemConferenciaCompras> &itens,
                                                 const ParametrosAceiteCompras &params,
                                                 const PedidosLidos &lidos)
{
    // Outcomes are recomputed at each conference, a remainder read back included.
    for (VinculoCompraMovimento &v : cdsPedCompra) {
        // Marks left by an earlier run would otherwise survive in rows that a step stopping early
        // never reaches.
        v.CONF_QTD = u"N"_s;
        v.CONF_VALOR = u"N"_s;
        v.SITUACAO.clear();
        v.OBS_PEDIDO.clear();
        v.QTD_IT_COD_PED_CC_NOVO = 0;
    }
    if (const std::optional<QString> semVinculo = VerificaItensSemVinculo(itens))
        return {false, *semVinculo};
    if (const std::optional<int> pedido = VerificaRecebimentoParcial(lidos))
        return {false, u"Pedido de compra nº"_s + QString::number(*pedido) +
                           u" sem permissão para recebimento parcial de itens, impossível "
                           "continuar!"_s};
    // A quantity refusal returns before values are looked at, so CONF_VALOR is still "N" in the
    // rows. The observations are refreshed first, so that the refused links show their state.
    if (!ConfereQuantidadeCompras(itens, params)) {
        AtualizaObsVinculos();
        return {false, u"Existem um ou mais produtos rejeitados pelo critério de quantidade, "
                       "impossível continuar!"_s};
    }
    AtualizaObsVinculos();
    // The result is held back until the observations are refreshed, so the rows are up to date for
    // a refusal as well as for a pass.
    const bool valorOk = ConfereValorCompras(itens, params);
    AtualizaObsVinculos();
    if (!valorOk)
        return {false, u"Existem um ou mais produtos rejeitados pelo critério de valor, "
                       "impossível continuar!"_s};
    SinalizaValidacaoCompras(u"Valida"_s);
    return {true, u"Validação de compras feita com sucesso!"_s};
}

} // namespace tarvo::receipt
