/*
 * Computes the money of a sales order: item discounts, commissions, costs, freight shares and the
 * header totals that follow from them. RecalculaValoresPedido is the dataset side: it loads the
 * header, the rules and the rows into plain structs, lets RecalculaTotaisPedido work on them with
 * lookups passed as callbacks, and writes the results back. TotaisGravacaoPedido makes no lookups
 * and works from the discounts and band percentages already in the items. Cancelled items stay in
 * the lists but add nothing to the totals. Running sums are rounded after each addition, so the
 * rounding points are part of the result.
 */
#include "sales/totais_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "sales/comissao_item.h"
#include "sales/finalizacao_pedido.h"
#include "sales/tdm_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Applied after each addition to a running total, so binary residue such as 0.1 + 0.2 =
// 0.30000000000000004 is back at 0.3 before the next item is added.
double fixo(double x)
{
    return ArredondaValor(x, 4);
}

bool cancelado(const ItemPedido &item)
{
    // Only "S" counts as cancelled, so a blank flag leaves the item in the totals; FreteItem, when
    // it shares freight out, asks for "N" instead.
    return item.CANCELADO.trimmed() == u"S"_s;
}

// The item's net amount the commissions are taken on.
double liquidoItem(const ItemPedido &item)
{
    // Rounded to the cent before any percentage is applied: 3 units at 10.00 less 0.3333 give
    // 29.0001, taken as 29.00.
    return ArredondaValor(item.QTD * (item.VR_UNIT - item.DESCONTO), 2);
}

// The item list's controls and tag while the recalculation walks it, restored on every exit.
class ItensEmRecalculo {
public:
    // The tag and the bookmark are saved in the initialiser list, before the body changes the tag.
    // The guard keeps a reference, so the dataset must outlive it.
    explicit ItensEmRecalculo(db::Dataset &itens)
        : itens_(itens), tag_(itens.Tag()), marca_(itens.GetBookmark())
    {
        itens_.DisableControls();
        itens_.SetTag(10);
    }
    ~ItensEmRecalculo()
    {
        // An exception leaving a destructor would end the program, so a failed return to the row
        // is swallowed and the tag and controls are still restored after it.
        try {
            if (itens_.Active() && itens_.BookmarkValid(marca_))
                itens_.GotoBookmark(marca_);
        } catch (...) {
        }
        itens_.SetTag(tag_);
        itens_.EnableControls();
    }
    // A copy would restore the tag and enable the controls a second time.
    ItensEmRecalculo(const ItensEmRecalculo &) = delete;
    ItensEmRecalculo &operator=(const ItensEmRecalculo &) = delete;

private:
    db::Dataset &itens_;
    int tag_;
    db::Bookmark marca_;
};

} // namespace

double PercentualDescontoItem(const ItemPedido &item, int tipoDescontoComissao)
{
    // Zero prices are allowed (HAB_VLRZERADO): a zero base gives a zero percentage.
    if (tipoDescontoComissao != 0) {
        if (item.VR_VENDA_ORIG == 0)
            return 0;
        // Measures the final price against the original one, so a cut made in VR_UNIT counts too:
        // original 100, unit 95 and discount 5 give (100 - 90) / 100 = 10 %. A final price above
        // the original gives a negative percentage.
        return ArredondaValor(
            (item.VR_VENDA_ORIG - (item.VR_UNIT - item.DESCONTO)) / item.VR_VENDA_ORIG * 100.0, 2);
    }
    // Here only DESCONTO counts, over the current price: the same unit 95 and discount 5 give 5.26
    // %.
    if (item.DESCONTO > 0 && item.VR_UNIT != 0)
        return ArredondaValor(item.DESCONTO / item.VR_UNIT * 100.0, 2);
    return 0;
}

void RecalculaTotaisPedido(CabecalhoTotaisPedido &pedido, QList<ItemPedido> &itens,
                           const RegrasTotaisPedido &regras, const ConsultasTotaisPedido &consultas)
{
    const bool finalizado = pedido.SITUACAO.trimmed() == u"F"_s;
    const double fator = finalizado ? regras.fatorDesconto : 0.0;
    double valor = 0, custo = 0, comissao = 0, desconto = 0;
    for (ItemPedido &item : itens) {
        // The order-wide factor replaces whatever discount the item had: a unit price of 80 and a
        // factor of 0.05 give 4. This comes before the cancelled check, so a cancelled item's
        // DESCONTO changes too.
        if (finalizado && fator > 0) {
            item.DESCONTO = ArredondaValor(item.VR_UNIT * fator, regras.casasDesconto);
        } else if (finalizado && item.DESCONTO > 0 && !(regras.descontoCliente > 0) &&
                   !(item.PERC_DESCONTO_INTDUAL > 0) && !(item.VR_UNIT_REF_CONV > 0)) {
            // A discount neither the customer, the dual integration nor a reference conversion
            // price explains does not survive finalisation.
            item.DESCONTO = 0;
        }
        if (cancelado(item))
            continue;

        // VR_TOTAL is taken before discount, so the discount of the whole quantity comes off here:
        // 30 less 0.50 × 3 gives 28.50.
        valor = fixo(valor + item.VR_TOTAL - item.DESCONTO * item.QTD);

        const double liquido = liquidoItem(item);
        // Precedence of the commission: the product's amount per unit, then the item's own
        // percentage, and the discount band only when comissaoDesconto is on and COMISSAO is not
        // positive. The first is money times quantity, the others are percentages of the net
        // amount.
        if (regras.comissaoProduto && item.COMISSAODIFVDRPRD != 0) {
            comissao = fixo(comissao + item.COMISSAODIFVDRPRD * item.QTD);
        } else if (!regras.comissaoDesconto || item.COMISSAO > 0) {
            comissao = fixo(comissao + item.COMISSAO / 100.0 * liquido);
        } else {
            std::optional<double> faixa;
            // Calling an empty std::function throws, so an absent lookup is treated as no band.
            // The percentage depends on the DESCONTO settled above, which is why the discount
            // comes first.
            if (consultas.faixaDesconto)
                faixa = consultas.faixaDesconto(
                    PercentualDescontoItem(item, regras.tipoDescontoComissao));
            const bool bonificado = regras.tipoBonificacao >= 1 && consultas.itemBonificado &&
                                    consultas.itemBonificado(item.COD_PROD);
            double percentual = 0;
            // Without a band, or for a linked bonus product, the stored band percentage is
            // cleared, so TotaisGravacaoPedido does not pay it afterwards.
            if (!faixa || bonificado)
                item.COMISSAODIFVDRDESC = 0;
            else
                percentual = *faixa;
            if (percentual != 0) {
                item.COMISSAODIFVDRDESC = percentual;
                // A band of 4 % over a net amount of 28.50 adds 1.14.
                comissao = fixo(comissao + percentual / 100.0 * liquido);
            } else {
                comissao = fixo(comissao + item.COMISSAO / 100.0 * liquido);
            }
        }

        desconto = fixo(desconto + item.DESCONTO * item.QTD);

        if (regras.flagCusto == 1 && consultas.custoProduto) {
            // A product that is not found keeps the cost the item has, whereas a purchase price of
            // 0 replaces it.
            if (const std::optional<double> compra = consultas.custoProduto(item.COD_PROD))
                item.VR_CUSTO = *compra;
        }
        custo = fixo(custo + item.VR_CUSTO * item.QTD);
    }
    // The header is written only after the loop, so a lookup that throws leaves its totals as they
    // were, though the items already visited keep their changes.
    pedido.VR_PEDIDO = valor;
    pedido.VR_CUSTO = custo;
    pedido.VR_COMISSAO = comissao;
    pedido.VR_DESC = desconto;
}

TotaisPedido TotaisGravacaoPedido(const QList<ItemPedido> &itens, const RegrasTotaisPedido &regras,
                                  bool habVenda, double freteB2B)
{
    TotaisPedido t;
    for (const ItemPedido &item : itens) {
        if (cancelado(item))
            continue;
        const double liquidoUnit = item.VR_UNIT - item.DESCONTO;
        // Each item is rounded to the cent before it is added, so three items worth 0.334 each
        // come to 0.99 and not 1.00.
        t.valor = fixo(t.valor + ArredondaValor(item.QTD * liquidoUnit, 2));
        t.custo = fixo(t.custo + ArredondaValor(item.QTD * item.VR_CUSTO, 2));
        t.desconto = fixo(t.desconto + item.DESCONTO * item.QTD);
        if (!habVenda)
            continue;
        // The items' commissions are shares of one commission: summed whole and rounded once,
        // or 555,67 at 1,5 % over items would come to 8,33 and not 8,34.
        if (regras.comissaoProduto && item.COMISSAODIFVDRPRD != 0)
            t.comissao = fixo(t.comissao + item.COMISSAODIFVDRPRD * item.QTD);
        else if (regras.comissaoDesconto && item.COMISSAODIFVDRDESC != 0 && !(item.COMISSAO > 0))
            t.comissao =
                fixo(t.comissao + item.COMISSAODIFVDRDESC / 100.0 * item.QTD * liquidoUnit);
        else
            t.comissao = fixo(t.comissao + item.COMISSAO * item.QTD * liquidoUnit / 100.0);
    }
    t.comissao = ArredondaValor(t.comissao, 2);
    // Added after the loop, so the freight earns no commission.
    t.valor = fixo(t.valor + freteB2B);
    return t;
}

double FreteItem(const CabecalhoTotaisPedido &pedido, const ItemPedido &item)
{
    if (!(pedido.VLR_FRETE > 0) || pedido.FLAG_EC.trimmed() == u"S"_s)
        return item.VLR_FRETE_PROD;
    if (item.CANCELADO.trimmed() != u"N"_s)
        return 0;
    // An order worth nothing has no share to give.
    if (pedido.VR_PEDIDO == 0)
        return 0;
    // The fraction is rounded before it is multiplied: 100 out of an order of 300 is 0.3333, and a
    // freight of 50 gives 16.665. VR_PEDIDO must already be the net total of these items, or the
    // fractions do not add up to about 1.
    const double parte =
        ArredondaValor((item.VR_TOTAL - item.DESCONTO * item.QTD) / pedido.VR_PEDIDO, 4);
    return ArredondaValor(pedido.VLR_FRETE * parte, 4);
}

std::vector<double> FretesItens(const CabecalhoTotaisPedido &pedido, const QList<ItemPedido> &itens)
{
    std::vector<double> fretes;
    fretes.reserve(std::size_t(itens.size()));
    // Index of the last item flagged "N"; it stays empty when there is none, and then no remainder
    // is assigned.
    std::optional<std::size_t> ultimo;
    for (const ItemPedido &item : itens) {
        fretes.push_back(FreteItem(pedido, item));
        if (item.CANCELADO.trimmed() == u"N"_s)
            ultimo = fretes.size() - 1;
    }
    // Repeats the conditions under which FreteItem shares the freight and must change with them;
    // otherwise the last of the items' own VLR_FRETE_PROD values would be overwritten with a
    // remainder.
    const bool rateado =
        pedido.VLR_FRETE > 0 && pedido.FLAG_EC.trimmed() != u"S"_s && pedido.VR_PEDIDO != 0;
    if (rateado && ultimo) {
        double outros = 0;
        for (std::size_t i = 0; i < fretes.size(); ++i)
            if (i != *ultimo)
                outros = ArredondaValor(outros + fretes[i], 4);
        // With three equal items and a freight of 50, the first two take 16.665 each and the last
        // takes 50 - 33.33 = 16.67.
        fretes[*ultimo] = ArredondaValor(pedido.VLR_FRETE - outros, 4);
    }
    return fretes;
}

void AtualizaTotalItem(ItemPedido &item, double &valorPedido)
{
    if (cancelado(item))
        item.QTD = 0;
    // VR_TOTAL on entry must be the amount already counted in valorPedido, so it comes out before
    // it is overwritten: an order of 100 whose item goes from 30 to 40 passes through 70 and ends
    // at 110.
    valorPedido = ArredondaValor(valorPedido - item.VR_TOTAL, 2);
    item.VR_UNIT = PrecoUnitarioGuardado(item.VR_UNIT);
    item.VR_TOTAL = cancelado(item) ? 0.0 : ArredondaValor(item.VR_UNIT * item.QTD, 2);
    valorPedido = ArredondaValor(valorPedido + item.VR_TOTAL, 2);
}

QString MensagemTotaisPedido(const ResumoTotaisPedido &resumo)
{
    const auto valor = [](double v) {
        return CompletaEspacos(formatFloat(u"#,##0.00"_s, v), 15, u"E"_s);
    };
    QStringList linhas;
    // VR_PEDIDO is already net of discount, so adding VR_DESC back gives the gross value: 95 + 5 =
    // 100.
    linhas << u"Total Bruto   : "_s + valor(resumo.VR_PEDIDO + resumo.VR_DESC);
    if (resumo.exibeTributos)
        linhas << u"Total Tributos: "_s + valor(resumo.tributos);
    linhas << u"Desconto      : "_s + valor(resumo.VR_DESC);
    if (resumo.devolucoes != 0)
        linhas << u"Devolução     : "_s + valor(resumo.devolucoes);
    // Taxes that are not displayed stay out of the sum: 95 with taxes of 10 gives 105 when they
    // are shown and 95 when they are not. The returns are added with their own sign, so they lower
    // the total only when negative.
    const double liquido =
        resumo.VR_PEDIDO + (resumo.exibeTributos ? resumo.tributos : 0.0) + resumo.devolucoes;
    linhas << u"Total Líquido : "_s + valor(liquido);
    return u"******* Totais do Pedido *******\r"_s + linhas.join(u'\r') +
           u"\r**** Pesos Totais do Pedido ****\r"_s + u"Peso Liq.       : "_s +
           valor(resumo.pesoLiquido) + u"\rPeso Bruto    : "_s + valor(resumo.pesoBruto) +
           u"\rPeso Cubado: "_s + valor(resumo.pesoCubado);
}

double TributosPedido(db::Database &db, int company, int order)
{
    return db
        .scalar(u"SELECT SUM(COALESCE(IMP.VR_IPI, 0) + COALESCE(IMP.VR_ICMS_ST, 0)) AS VR_TOT_TRIB"
                " FROM PV_PED_ITEM_IMPOSTO IMP WHERE IMP.COD_EMP = ? AND IMP.COD_PED = ?"_s,
                {company, order})
        .toDouble();
}

void RecalculaValoresPedido(Tdm_venda &dm)
{
    db::Database &db = dm.Connection();
    db::Dataset &pedido = dm.tbPedido;
    db::Dataset &itens = dm.tbPed_item;
    const auto campo = [&](const char *nome) -> db::Field & {
        return pedido.FieldByName(QString::fromLatin1(nome));
    };

    CabecalhoTotaisPedido cab;
    cab.COD_EMP = campo("COD_EMP").AsInteger();
    cab.COD_PED = campo("COD_PED").AsInteger();
    cab.COD_VEND = campo("COD_VEND").AsInteger();
    cab.COD_CLI = campo("COD_CLI").AsInteger();
    cab.DATA = campo("DATA").AsDate();
    cab.SITUACAO = campo("SITUACAO").AsString().trimmed();
    cab.FLAG = campo("FLAG").AsString().trimmed();

    const ParametrosFinalizacaoItens param = ParametrosFinalizacaoItens::le(db, cab.COD_EMP);
    RegrasTotaisPedido regras;
    regras.comissaoProduto = param.comissaoProduto;
    regras.comissaoDesconto = param.comissaoDesconto;
    regras.tipoDescontoComissao = param.tipoDescontoComissao;
    regras.tipoBonificacao = param.tipoBonificacao;
    regras.flagCusto = param.flagCusto;

    db::Dataset cliente(db);
    cliente.setSql(u"SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s);
    cliente.setParams({cab.COD_EMP, cab.COD_CLI});
    cliente.Open();
    // A customer that is not found leaves descontoCliente at 0, so it cannot justify keeping an
    // item discount on a finalised order.
    if (!cliente.IsEmpty())
        regras.descontoCliente = cliente.FieldByName(u"DESCONTO"_s).AsFloat();

    if (cab.SITUACAO == u"F"_s) {
        QString texto;
        // The contract applies to sales only: HAB_VENDA is all it needs of the movement type.
        TipoMovimentoPedido movto;
        movto.HAB_VENDA =
            db.scalar(u"SELECT HAB_VENDA FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                      {cab.COD_EMP, campo("TIPO_MOVTO").Value()})
                .toString();
        db::Dataset condicao(db);
        condicao.setSql(u"SELECT * FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s);
        condicao.setParams({cab.COD_EMP, campo("COD_PAGTO").Value()});
        condicao.Open();
        // A refusal is raised here, before any item row has been edited.
        if (!RetornaDescontoTotalPedido(db, pedido, cliente, movto, condicao, regras.fatorDesconto,
                                        regras.casasDesconto, texto))
            throw Error(texto);
    }

    ConsultasTotaisPedido consultas;
    consultas.faixaDesconto = [&](double percentual) -> std::optional<double> {
        QVariant faixa;
        QString erro;
        if (!ConsultaComissaoDescontoItem(dm, pedido, itens, percentual, faixa, erro))
            throw Error(erro);
        // An invalid variant means no band, while a null one is a band worth 0. isNull is also
        // true of an invalid variant, so validity has to be tested first.
        if (!faixa.isValid())
            return std::nullopt;
        return faixa.isNull() ? 0.0 : faixa.toDouble();
    };
    consultas.itemBonificado = [&](int produto) {
        int bonus = 0;
        QString erro;
        if (!RetornaPedidoBonificadoVinculado(dm, cab.COD_EMP, cab.COD_PED, produto, bonus, erro))
            throw Error(erro);
        return bonus > 0;
    };
    {
        // Lives in its own block, so the item list is restored before the header is written, and
        // also when a lookup throws.
        ItensEmRecalculo guarda(itens);
        QList<ItemPedido> lista = ItensDoPedido(itens);
        // The purchase prices of the order's products, read together.
        QHash<int, double> compra;
        if (regras.flagCusto == 1) {
            QList<int> produtos;
            for (const ItemPedido &item : std::as_const(lista))
                produtos << item.COD_PROD;
            compra = RetornaValoresCompraProdutos(db, cab.COD_EMP, produtos);
        }
        // Refers to a map that exists only inside this block, so this lookup must not be called
        // after it.
        consultas.custoProduto = [&compra](int produto) -> std::optional<double> {
            const auto found = compra.constFind(produto);
            if (found == compra.constEnd())
                return std::nullopt;
            return *found;
        };
        RecalculaTotaisPedido(cab, lista, regras, consultas);
        // Only what the recalculation decides goes back into the rows.
        qsizetype i = 0;
        // Rows and list are paired by position alone, so the dataset must still be in the sequence
        // in which ItensDoPedido read it.
        for (itens.First(); !itens.Eof() && i < lista.size(); itens.Next(), ++i) {
            const ItemPedido &item = lista.at(i);
            itens.Edit();
            itens.FieldByName(u"DESCONTO"_s).SetValue(item.DESCONTO);
            itens.FieldByName(u"COMISSAODIFVDRDESC"_s).SetValue(item.COMISSAODIFVDRDESC);
            itens.FieldByName(u"VR_CUSTO"_s).SetValue(item.VR_CUSTO);
            itens.Post();
        }
    }

    // An edit or insert already open is carried on. The header is not posted here; that is left to
    // the caller.
    if (pedido.State() != db::DatasetState::Edit && pedido.State() != db::DatasetState::Insert)
        pedido.Edit();
    // The four-decimal sums come down to cents only here: 10.1264 is stored as 10.13.
    campo("VR_PEDIDO").SetValue(ArredondaValor(cab.VR_PEDIDO, 2));
    campo("VR_CUSTO").SetValue(ArredondaValor(cab.VR_CUSTO, 2));
    campo("VR_COMISSAO").SetValue(ArredondaValor(cab.VR_COMISSAO, 2));
    campo("VR_DESC").SetValue(ArredondaValor(cab.VR_DESC, 2));
}

} // namespace tarvo::sales
