#pragma once

// IPI, own ICMS and ICMS-ST of a sales-order item, on its tax record (the PV_PED_ITEM_IMPOSTO
// columns) once the tax situation has been copied into it: the order's reading of its record,
// worked out by the tax engine under the order's profile (tax_engine.h).

#include "invoicing/invoice_draft.h"

#include <QString>

namespace tarvo::invoicing {

// What the order item being saved gives the computations.
struct ValoresItemPedido {
    double vrTotal = 0;  // T: VR_TOTAL
    double desconto = 0; // D: DESCONTO (per unit, 4 decimals)
    double vrUnit = 0;   // U: VR_UNIT
    double qtd = 0;      // Q: QTD
};

// The treatment's flags and the parameters the computations read.
struct RegrasItemPedido {
    QString tribIpi;        // NF_TRAT_FISC.TRIB_IPI
    QString descBaseIpi;    // DESC_BASE_IPI
    QString stRedBcIcms;    // ST_RED_BCICMS
    QString descBaseIcmsSt; // DESC_BASE_ICMS_ST
    QString redIcmsSt;      // NF_PARAMETROS.RED_ICMS_ST
    bool simples = false;   // the branch's NF_CFG_P.MICRO_EMP is 'S'
    // The item's own ST calculation type and FCP rate, from its tax situation
    // (@PTIPO_CALC_BASE_ST, @PPERC_FCP): the tax record has no column for them.
    QString tipoCalculoSt;
    double percFcp = 0;
    // The buyer is a final consumer: the IPI joins the own ICMS base.
    bool consumidorFinal = false;
};

// IPI: sets BC_IPI, VR_IPI and, by list value, QTD_TRIB and VLR_UNIT_TRIB; returns VR_IPI. A
// taxable quantity of 0 leaves VLR_UNIT_TRIB null.
double CalculaIPIItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                            const RegrasItemPedido &regras);

// Own ICMS over the item value or the ICMS list-value base (when its list value is above 0):
// sets BC_ICMS and VR_ICMS.
void CalculaICMSItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                           const RegrasItemPedido &regras, double basePautaIcms);

// ICMS-ST by MVA or by list value: sets BC_ICMS_ST and VR_ICMS_ST (0 when the CST bears no ST),
// and under Simples writes ALIQ_ICMS 0 once its rate has been deducted.
void CalculaICMSSTItemPedido(RegistroNf &imposto, const ValoresItemPedido &item,
                             const RegrasItemPedido &regras, double basePautaSt);

} // namespace tarvo::invoicing
