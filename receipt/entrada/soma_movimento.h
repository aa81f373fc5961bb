#pragma once

// The totals of a keyed stock movement (TF_movim_est.soma) over the receipt's header and items:
// the header's freight, insurance and other expenses shared evenly over the items, the items'
// IPI, PIS, COFINS, ICMS, ST and FCP by the tax engine under PerfilMovimentoEntrada, and the
// header totals. The movement window calls it after every change of its items or header, and
// the movement query after loading one.
//
// The movement's columns in the receipt's fields. Items: VR_TOTAL VrlTotalProdCad, QTD QtdVinc,
// VR_DESCONTO vDesc, VR_FRETE vFrete, VR_SEGURO vSeguro, VR_DESPACESS vOutras, PERC_IPI pIPI,
// BC_IPI, VLR_IPI vIPI, VLR_PAUTA_IPI vUnid, QTD_TRIB qUnid, VLR_UNIT_TRIB vUnTrib,
// FATOR_QTD_TRIB, ALIQ_PIS pPIS, BC_PIS, VR_PIS vPIS, ALIQ_COFINS pCOFINS, BC_COFINS,
// VR_COFINS vCOFINS, ICMS pICMS, RED_BASE_ICMS RedBCICMS, VR_ICMS_ORIGINAL VrICMSOriginal,
// ST_PERC_MVA pIVA, ST_ALIQ_ICMS_INTERNA AliqInt, ST_RED_BC_OPER_PROP RedBCST, CST,
// BC_ICMS_ST BCICMSST, VR_ICMS_ST VrICMSST, VLR_BC_FCP Vlr_BC_FCP, PERC_FCP Perc_FCP, VLR_FCP
// Vlr_FCP and the same three of the FCP-ST. Header: VR_FRETE vFrete, VR_SEGURO vSeguro,
// VR_DESP_ACESSORIAS vDespesas, VLR_TOT_PRODUTOS VrProdutos, VR_PRODUTOS VrNF, BC_ICMS VrBCICMS,
// VR_ICMS VrICMS, VLR_TOT_IPI VrIPI, VR_DESCONTO vDesconto, ST_BASE_ICMS BCICMSST, ST_VR_ICMS
// VrICMSST, VLR_TOT_FCP Vlr_FCP, VLR_TOT_FCP_ST Vlr_FCP_ST.

#include "receipt/entrada/nfe_entrada_dados.h"

namespace tarvo::receipt {

struct OpcoesSomaMovimento {
    bool notaFiscal = true;         // kind '1' "Nota Fiscal"; false: '2' "Movimento Interno"
    bool recalculo = false;         // the item-save or the alter marker is 1
    bool cabecalhoEmEdicao = false; // the header is being edited or inserted
    bool stDigitado = false;        // HAB_DIG_ICMS_ST_ENTRADA "S": ST keyed by hand
    // The fiscal treatment's flags ("S"), set when the CFOP is chosen.
    bool descBaseIcmsSt = false;    // DESC_BASE_ICMS_ST
    bool nTribOutrasBcIcms = false; // N_TRIB_OUTRAS_BCICMS
    bool descBaseIpi = false;       // DESC_BASE_IPI
    bool freteBaseIpi = false;      // FRETE_BASE_IPI
    bool ipiBcPisCofins = false;    // IPI_BC_PISCOFINS
};

// Each header amount above 0 gives every item the same share, rounded to the cent with no
// remainder correction: 10.00 over three items is 3.33 each, while VR_PRODUTOS keeps the
// 10.00. Only in recalculation mode are the shares, IPI, PIS, COFINS and the computed ST
// written into the items; the ICMS base, FCP and totals always use fresh shares. A "Movimento
// Interno" adds up its items only. The header totals are written only while it is edited.
void soma(CabecalhoXMLEntrada &cabecalho, QList<ItemXMLEntrada> &itens,
          const OpcoesSomaMovimento &opcoes);

} // namespace tarvo::receipt
