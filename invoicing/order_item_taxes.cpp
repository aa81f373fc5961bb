#include "invoicing/order_item_taxes.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "invoicing/invoice_lookups.h"
#include "invoicing/tax_calculator.h"
#include "invoicing/tax_record_values.h"

namespace tarvo::invoicing {

namespace {

using valores::num;
using valores::put;
using valores::round2;

bool sim(const QString &flag)
{
    return flag.trimmed() == QLatin1String("S");
}

} // namespace

double CalculaIPIItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                            const RegrasItemPedido &regras)
{
    double vrIpi = 0;
    if (sim(regras.tribIpi)) {
        const double aliq = num(imposto, "ALIQ_IPI");
        const double pauta = num(imposto, "VLR_PAUTA_IPI");
        if (aliq > 0) {
            double base = item.vrTotal;
            if (regras.descBaseIpi.trimmed() == QLatin1String("N") && item.desconto > 0)
                base = round2((item.vrUnit - item.desconto) * item.qtd);
            put(imposto, "BC_IPI", base);
            vrIpi = round2(base * aliq / 100);
        } else if (pauta > 0) {
            put(imposto, "BC_IPI", 0.0);
            const double qtdTrib = item.qtd * num(imposto, "FATOR_QTD_TRIB");
            put(imposto, "QTD_TRIB", qtdTrib);
            // Without a factor there is no taxable quantity to share the value by.
            put(imposto, "VLR_UNIT_TRIB",
                qtdTrib > 0 ? QVariant(TruncaDecimais((item.vrTotal + item.desconto) / qtdTrib, 10))
                            : QVariant());
            vrIpi = round2(qtdTrib * pauta);
        }
    }
    put(imposto, "VR_IPI", vrIpi);
    return vrIpi;
}

void CalculaICMSItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                           const RegrasItemPedido &regras, double basePautaIcms)
{
    const double aliq = num(imposto, "ALIQ_ICMS");
    if (regras.simples || !(aliq > 0)) {
        put(imposto, "BC_ICMS", 0.0);
        put(imposto, "VR_ICMS", 0.0);
        return;
    }
    const double base = num(imposto, "VR_PAUTA_ICMS_INTERNA") > 0 ? basePautaIcms : item.vrTotal;
    const double reducao = num(imposto, "RED_BASE_ICMS");
    if (reducao > 0) {
        // The value comes from the reduced base before the base is rounded.
        const double reduzida = base * (100 - reducao) / 100;
        put(imposto, "BC_ICMS", round2(reduzida));
        put(imposto, "VR_ICMS", round2(reduzida * aliq / 100));
    } else {
        put(imposto, "BC_ICMS", base);
        put(imposto, "VR_ICMS", base * aliq / 100);
    }
}

void CalculaICMSSTItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                             const RegrasItemPedido &regras, double basePautaSt)
{
    const double aliqSt = num(imposto, "ALIQ_ICMS_ST");
    const QString cst = imposto.value(QStringLiteral("SIT_TRIB")).toString().trimmed().mid(1);
    if (!(aliqSt > 0) || !CSTComSubstituicaoTributaria(cst)) {
        put(imposto, "BC_ICMS_ST", 0.0);
        put(imposto, "VR_ICMS_ST", 0.0);
        return;
    }
    const double aliqIcms = num(imposto, "ALIQ_ICMS");
    const double redIcms = num(imposto, "RED_BASE_ICMS");
    const double redSt = num(imposto, "RED_BASE_ICMS_ST");
    double r = 0, rProprio = redIcms, aliqProprio = aliqIcms;
    bool caso3 = false;
    if (sim(regras.stRedBcIcms) && redSt > 0) {
        r = rProprio = redSt;
        aliqProprio = aliqSt;
    } else if (sim(regras.stRedBcIcms) && sim(regras.redIcmsSt)) {
        r = rProprio = redIcms;
    } else {
        caso3 = true;
    }
    if (regras.simples) {
        if (aliqIcms > 0) {
            aliqProprio = aliqIcms;
            put(imposto, "ALIQ_ICMS", 0.0);
        } else {
            aliqProprio = aliqSt;
        }
    }
    const double acrescimo = sim(regras.descBaseIcmsSt) ? 0 : item.desconto;
    const double vrIpi = num(imposto, "VR_IPI");
    double base = 0;
    if (num(imposto, "VR_PAUTA_ICMS_ST") > 0) {
        const double soma = vrIpi + basePautaSt + acrescimo;
        base = caso3 ? round2(soma) : round2(soma * (100 - r) / 100);
    } else {
        const double comMva =
            (item.vrTotal + vrIpi + acrescimo) * (100 + num(imposto, "ST_PERC_MVA")) / 100;
        base = caso3 ? round2(comMva) : round2(comMva * (100 - r) / 100);
    }
    // Type "D" grosses the value up by the item's own rates (its tax situation's, not any other
    // record's); the base stays unrounded until it is written.
    if (regras.tipoCalculoSt.trimmed() == QLatin1String("D"))
        base = CalculaValorComTributosInclusos(item.vrTotal, aliqIcms, aliqSt, regras.percFcp);
    put(imposto, "BC_ICMS_ST", base);
    put(imposto, "VR_ICMS_ST",
        round2(base * aliqSt / 100 - item.vrTotal * (100 - rProprio) / 100 * aliqProprio / 100));
}

} // namespace tarvo::invoicing
