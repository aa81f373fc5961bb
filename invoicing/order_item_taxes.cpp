#include "invoicing/order_item_taxes.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "invoicing/tax_engine.h"
#include "invoicing/tax_record_values.h"

namespace tarvo::invoicing {

namespace {

using valores::num;
using valores::put;

bool sim(const QString &flag)
{
    return flag.trimmed() == QLatin1String("S");
}

// The order item as the tax engine reads it: its own ICMS and ST on the item's value, the
// discount (given per unit, so times the quantity) added back to the ST base unless the
// treatment keeps it out.
LinhaFiscal linhaPedido(const RegistroNf &imposto, const ValoresItemPedido &item,
                        const RegrasItemPedido &regras)
{
    LinhaFiscal l;
    l.cst = imposto.value(QStringLiteral("SIT_TRIB")).toString().trimmed().mid(1);
    l.valorBruto = item.vrTotal;
    l.valor = item.desconto > 0 ? ArredondaValor((item.vrUnit - item.desconto) * item.qtd, 2)
                                : item.vrTotal;
    l.valorSt = l.mercadoriaSt = item.vrTotal;
    l.descontoSt = sim(regras.descBaseIcmsSt) ? 0 : ArredondaValor(item.desconto * item.qtd, 2);
    l.aliqIcms = num(imposto, "ALIQ_ICMS");
    l.redBcIcms = num(imposto, "RED_BASE_ICMS");
    l.aliqSt = num(imposto, "ALIQ_ICMS_ST");
    l.redBcSt = num(imposto, "RED_BASE_ICMS_ST");
    l.mva = num(imposto, "ST_PERC_MVA");
    l.aliqFcp = regras.percFcp;
    l.aliqIpi = num(imposto, "ALIQ_IPI");
    l.pautaIpi = num(imposto, "VLR_PAUTA_IPI");
    l.qtdTribIpi = item.qtd * num(imposto, "FATOR_QTD_TRIB");
    l.tribIpi = sim(regras.tribIpi);
    l.descontoNaBaseIpi = regras.descBaseIpi.trimmed() != QLatin1String("N");
    l.stRedBcIcms = sim(regras.stRedBcIcms);
    l.redIcmsSt = sim(regras.redIcmsSt);
    l.tipoCalculoStD = regras.tipoCalculoSt.trimmed() == QLatin1String("D");
    l.simples = regras.simples;
    l.consumidorFinal = regras.consumidorFinal;
    return l;
}

} // namespace

double CalculaIPIItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                            const RegrasItemPedido &regras)
{
    const LinhaFiscal l = linhaPedido(imposto, item, regras);
    TributosLinha t;
    CalculaIPILinha(l, t);
    if (t.ipiPorPauta) {
        put(imposto, "BC_IPI", 0.0);
        put(imposto, "QTD_TRIB", l.qtdTribIpi);
        // Without a factor there is no taxable quantity to share the value by.
        put(imposto, "VLR_UNIT_TRIB",
            l.qtdTribIpi > 0
                ? QVariant(TruncaDecimais((item.vrTotal + item.desconto) / l.qtdTribIpi, 10))
                : QVariant());
    } else if (l.tribIpi && l.aliqIpi > 0) {
        put(imposto, "BC_IPI", t.bcIpi);
    }
    put(imposto, "VR_IPI", t.vrIpi);
    return t.vrIpi;
}

void CalculaICMSItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                           const RegrasItemPedido &regras, double basePautaIcms)
{
    LinhaFiscal l = linhaPedido(imposto, item, regras);
    l.basePautaIcms = num(imposto, "VR_PAUTA_ICMS_INTERNA") > 0 ? basePautaIcms : 0;
    TributosLinha t;
    t.vrIpi = num(imposto, "VR_IPI");
    CalculaICMSProprioLinha(l, PerfilPedidoVenda, t);
    put(imposto, "BC_ICMS", t.bcIcms);
    put(imposto, "VR_ICMS", t.vrIcms);
}

void CalculaICMSSTItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                             const RegrasItemPedido &regras, double basePautaSt)
{
    LinhaFiscal l = linhaPedido(imposto, item, regras);
    l.basePautaSt = num(imposto, "VR_PAUTA_ICMS_ST") > 0 ? basePautaSt : 0;
    TributosLinha t;
    t.vrIpi = num(imposto, "VR_IPI");
    t.bcIcms = num(imposto, "BC_ICMS");
    CalculaICMSSTLinha(l, PerfilPedidoVenda, t);
    if (t.zeraAliqIcms)
        put(imposto, "ALIQ_ICMS", 0.0);
    put(imposto, "BC_ICMS_ST", t.bcSt);
    put(imposto, "VR_ICMS_ST", t.vrSt);
}

} // namespace tarvo::invoicing
