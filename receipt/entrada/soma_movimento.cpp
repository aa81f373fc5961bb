#include "receipt/entrada/soma_movimento.h"

#include "framework/core/rounding.h"
#include "invoicing/tax_engine.h"

namespace tarvo::receipt {

namespace {

using invoicing::LinhaFiscal;
using invoicing::PerfilMovimentoEntrada;
using invoicing::TributosLinha;

double v(const Valor &valor)
{
    return valor.value_or(0);
}

double r2(double valor)
{
    return ArredondaValor(valor, 2);
}

double cota(const Valor &montante, qsizetype itens)
{
    return v(montante) > 0 && itens > 0 ? r2(v(montante) / double(itens)) : 0;
}

struct Cotas {
    double frete = 0, seguro = 0, despesas = 0;
};

struct Totais {
    double itens = 0, baseIcms = 0, icms = 0, ipi = 0, desconto = 0, baseSt = 0, st = 0, fcp = 0,
           fcpSt = 0;
};

// The line of the item's own values, shares, rates and the treatment's flags.
LinhaFiscal linhaDoItem(const ItemXMLEntrada &item, const Cotas &cotas,
                        const OpcoesSomaMovimento &o)
{
    LinhaFiscal l;
    l.cst = item.CST.trimmed();
    l.valor = v(item.VrlTotalProdCad);
    l.valorBruto = l.valor + v(item.vDesc);
    l.descontoSt = o.descBaseIcmsSt ? 0 : v(item.vDesc);
    l.frete = cotas.frete;
    l.seguro = cotas.seguro;
    l.despesas = cotas.despesas;
    l.aliqIcms = v(item.pICMS);
    l.redBcIcms = v(item.RedBCICMS);
    l.aliqSt = v(item.AliqInt);
    l.mva = v(item.pIVA);
    l.redBcOperacaoPropria = v(item.RedBCST);
    l.aliqFcp = v(item.Perc_FCP);
    l.aliqFcpSt = v(item.Perc_FCP_ST);
    l.despesasNaBaseIcmsReduzida = !o.nTribOutrasBcIcms;
    l.descontoNaBaseIpi = o.descBaseIpi;
    l.freteNaBaseIpi = o.freteBaseIpi;
    l.ipiNaBasePisCofins = o.ipiBcPisCofins;
    return l;
}

// Recalculation mode: the shares, then the IPI by rate or per unit, then PIS and COFINS, each
// left as it was when the item has neither rate nor per-unit value.
void recalculaItem(ItemXMLEntrada &item, const Cotas &cotas, const OpcoesSomaMovimento &o)
{
    item.vOutras = cotas.despesas;
    item.vFrete = cotas.frete;
    item.vSeguro = cotas.seguro;
    LinhaFiscal l = linhaDoItem(item, cotas, o);
    l.tribIpi = true;
    l.aliqIpi = v(item.pIPI);
    l.pautaIpi = v(item.vUnid);
    TributosLinha t;
    if (l.aliqIpi > 0) {
        l.pautaIpi = 0;
        invoicing::CalculaIPILinha(l, PerfilMovimentoEntrada, t);
        item.BC_IPI = t.bcIpi;
        item.vIPI = t.vrIpi;
    } else if (l.pautaIpi > 0) {
        const double qtdTrib = ArredondaValor(v(item.QtdVinc) * v(item.FATOR_QTD_TRIB), 3);
        l.qtdTribIpi = qtdTrib;
        invoicing::CalculaIPILinha(l, PerfilMovimentoEntrada, t);
        item.BC_IPI = 0.0;
        item.qUnid = qtdTrib;
        // A quantity or factor of 0 leaves no taxable unit to price.
        item.vUnTrib = qtdTrib != 0 ? v(item.VrlTotalProdCad) / qtdTrib : 0.0;
        item.vIPI = t.vrIpi;
    }
    t.vrIpi = v(item.vIPI);
    l.aliqPis = v(item.pPIS);
    l.aliqCofins = v(item.pCOFINS);
    invoicing::CalculaPisCofinsLinha(l, t);
    if (l.aliqPis > 0) {
        item.BC_PIS = t.bcPis;
        item.vPIS = t.vrPis;
    }
    if (l.aliqCofins > 0) {
        item.BC_COFINS = t.bcCofins;
        item.vCOFINS = t.vrCofins;
    }
}

// A "Nota Fiscal"'s ICMS, ST and FCP of one item, into the running totals.
void impostosDoItem(ItemXMLEntrada &item, const Cotas &cotas, const OpcoesSomaMovimento &o,
                    Totais &tot)
{
    const LinhaFiscal l = linhaDoItem(item, cotas, o);
    TributosLinha t;
    t.vrIpi = v(item.vIPI);
    invoicing::CalculaICMSProprioLinha(l, PerfilMovimentoEntrada, t);
    if (t.bcIcms > 0)
        tot.baseIcms = r2(tot.baseIcms + t.bcIcms);
    if (!item.VrICMSOriginal)
        item.VrICMSOriginal = t.vrIcms;

    if (l.mva > 0 && !o.stDigitado) {
        invoicing::CalculaICMSSTLinha(l, PerfilMovimentoEntrada, t);
        tot.baseSt = r2(tot.baseSt + t.bcSt);
        tot.st = r2(tot.st + t.vrSt);
        if (o.recalculo) {
            item.BCICMSST = t.bcSt;
            item.VrICMSST = t.vrSt;
        }
    } else if (o.stDigitado) {
        tot.baseSt = r2(tot.baseSt + v(item.BCICMSST));
        tot.st = r2(tot.st + v(item.VrICMSST));
    } else if (o.recalculo) {
        item.BCICMSST = 0.0;
        item.VrICMSST = 0.0;
    }

    // The FCP-ST reads the ST the item holds; the own FCP the base the ST cases left.
    invoicing::CalculaFCPLinha(l, PerfilMovimentoEntrada, t, t.bcIcms, v(item.BCICMSST));
    item.Vlr_BC_FCP_ST = t.bcFcpSt;
    item.Vlr_FCP_ST = t.vlFcpSt;
    item.Vlr_BC_FCP = t.bcFcp;
    item.Vlr_FCP = t.vlFcp;

    tot.icms = r2(tot.icms + t.vrIcms);
    tot.ipi = r2(tot.ipi + v(item.vIPI));
    tot.desconto = r2(tot.desconto + v(item.vDesc));
    // Until an ICMS or ST base has turned up, an item keeps no FCP at all.
    if (tot.baseIcms > 0 || tot.baseSt > 0) {
        tot.fcp = r2(tot.fcp + v(item.Vlr_FCP));
        tot.fcpSt = r2(tot.fcpSt + v(item.Vlr_FCP_ST));
    } else {
        item.Vlr_BC_FCP_ST = item.Vlr_FCP_ST = item.Perc_FCP_ST = 0.0;
        item.Vlr_BC_FCP = item.Vlr_FCP = item.Perc_FCP = 0.0;
    }
}

} // namespace

void soma(CabecalhoXMLEntrada &cabecalho, QList<ItemXMLEntrada> &itens,
          const OpcoesSomaMovimento &opcoes)
{
    const Cotas cotas{cota(cabecalho.vFrete, itens.size()), cota(cabecalho.vSeguro, itens.size()),
                      cota(cabecalho.vDespesas, itens.size())};
    Totais tot;
    for (ItemXMLEntrada &item : itens) {
        if (opcoes.recalculo)
            recalculaItem(item, cotas, opcoes);
        tot.itens = r2(tot.itens + v(item.VrlTotalProdCad));
        if (opcoes.notaFiscal)
            impostosDoItem(item, cotas, opcoes, tot);
    }
    if (!opcoes.cabecalhoEmEdicao)
        return;
    cabecalho.VrProdutos = r2(tot.itens + tot.desconto);
    cabecalho.VrNF = r2(tot.itens + tot.st + tot.ipi + v(cabecalho.vFrete) +
                        v(cabecalho.vSeguro) + v(cabecalho.vDespesas));
    cabecalho.VrBCICMS = tot.baseIcms;
    cabecalho.VrICMS = tot.icms;
    cabecalho.VrIPI = tot.ipi;
    cabecalho.vDesconto = tot.desconto;
    cabecalho.BCICMSST = tot.baseSt;
    cabecalho.VrICMSST = tot.st;
    cabecalho.Vlr_FCP = tot.fcp;
    cabecalho.Vlr_FCP_ST = tot.fcpSt;
}

} // namespace tarvo::receipt
