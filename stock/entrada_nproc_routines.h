#pragma once

// The server routines that write unprocessed entries (CE_MOVIM_NPROC, CE_MOVIM_ITEM_NPROC and
// CE_LOTEVALIDADE_NPROC). They only record what they are given: nothing reaches stock, the books
// or the payables until the entry is processed. They live here because the supplier EDI import
// writes entries too; the tables are declared by the receipt schema.
//
// Each QVariant member fills the column of the same name (PEXIGE_CONFERENCIA:
// DOC_EXIGE_CONFERENCIA, PDT_FABRIC: DT_FABRICACAO); a null one leaves the column null. Values
// are taken as the columns declare them: numbers may come as text with "," or "." as the
// decimal point and are rounded to the column's scale; dates as "yyyy-mm-dd" text or dates;
// empty text is null for numbers and dates (an empty QString stays empty text in a text
// column). A value that does not read, a text longer than its column, a missing company, or an
// entry that does not exist fails the call ("…o parâmetro @PDOC…").

#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// A new header, waiting to be processed (FLAG '0'). The entry number is taken from a counter
// that starts above the highest LANC of the table, so two workstations never share one and it
// is unique across companies.
struct SP_ERP_INCCE_MOVIM_NPROC_Args {
    int PCOD_EMP = 0;
    QVariant PDATA;
    QVariant PCOD_DIV;
    QVariant PCOD_FORN;
    QVariant PDOC;
    QVariant PDT_EMISSAO;
    QVariant PDT_SAIDA;
    QVariant PCFOP;
    QVariant PCPG;
    QVariant PTIPO;
    QVariant PFISCAL;
    QVariant PVR_PRODUTOS;
    QVariant PEXIGE_CONFERENCIA;
    QVariant PVR_ICMS;
    QVariant POBS;
    QVariant PBC_ICMS;
    QVariant PSERIE;
    QVariant PVLR_TOT_IPI;
    QVariant PVLR_TOT_PRODUTOS;
    QVariant PCOD_FIL_ORIG;
    QVariant PDT_VENCTO;
    QVariant POBS_TITULO_FINANC;
    QVariant PNUM_TITULO_FINANC;
    QVariant PORIGEM;
    QVariant PESPECIE;
    QVariant PST_BASE_ICMS;
    QVariant PST_VR_ICMS;
    QVariant PST_ICMS_ANTECIP;
    QVariant PVR_LV_CONTABIL;
    QVariant PVR_LV_BASE_CALC_ICMS;
    QVariant PVR_LV_OUTRAS;
    QVariant PVR_LV_ISENTAS;
    QVariant PVR_LV_ICMS;
    QVariant PVLR_TOT_FCP_ST;
    QVariant PVLR_TOT_FCP;
    QVariant PCOBRANCA;
    QVariant PESTOQUE_NF;
    QVariant PNF_USOCONSUMO;
    QVariant PCHAVEACESSO;
    QVariant PCOD_LANC_ORIG;
    QVariant PVR_PIS;
    QVariant PVR_COFINS;
    QVariant PVR_FRETE;
    QVariant PVR_SEGURO;
    QVariant PVR_DESP_ACESSORIAS;
    QVariant PVR_DESCONTO;
    QVariant PINTEGRADO_STORE;
    QVariant PINTEGRA_STORE;
    QVariant PCHAVE_FISCAL_ELETRONICA_REF;
    QVariant PFLAG_CLI_FORN;
    QVariant PCOD_BARRAS;
    QVariant PCRT_EMIT;
    QVariant PFINANCEIRO_CR;
};
struct SP_ERP_INCCE_MOVIM_NPROC_Result {
    qint64 PLANC = 0;
};
SP_ERP_INCCE_MOVIM_NPROC_Result SP_ERP_INCCE_MOVIM_NPROC(db::Database &db,
                                                         const SP_ERP_INCCE_MOVIM_NPROC_Args &args);

// One item of an existing header.
struct SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    int PITEM = 0;
    QVariant PPRODUTO;
    QVariant PQTD;
    QVariant PVRUNIT;
    QVariant PICMS;
    QVariant PRED_BASE_ICMS;
    QVariant PPERC_IPI;
    QVariant PVLR_IPI;
    QVariant PCOD_FIL_EST_FISICO;
    QVariant PST_PERC_MVA;
    QVariant PST_ALIQ_ICMS_INTERNA;
    QVariant PCFOP_NFE;
    QVariant PCST;
    QVariant PCST_ICMS_ENFDECLARANTE;
    QVariant PST_RED_BC_OPER_PROP;
    QVariant PVR_LV_CONTABIL;
    QVariant PVR_LV_BASE_CALC_ICMS;
    QVariant PVR_LV_OUTRAS;
    QVariant PVR_LV_ISENTAS;
    QVariant PVR_LV_ICMS;
    QVariant PVR_TOTAL;
    QVariant PCST_PIS;
    QVariant PCST_COFINS;
    QVariant PALIQ_PIS;
    QVariant PALIQ_COFINS;
    QVariant PVR_PIS;
    QVariant PVR_COFINS;
    QVariant PORIG_MERC;
    QVariant PBC_ICMS_ST;
    QVariant PVR_ICMS_ST;
    QVariant PBC_IPI;
    QVariant PCST_IPI;
    QVariant PCST_IPI_ENFDECLARANTE;
    QVariant PCOD_ENQUAD_IPI;
    QVariant PBC_PIS;
    QVariant PBC_COFINS;
    QVariant PVR_FRETE;
    QVariant PVR_SEGURO;
    QVariant PVR_DESCONTO;
    QVariant PVR_DESPACESS;
    QVariant PQTD_ORIG;
    QVariant PVRUNIT_ORIG;
    QVariant PUNID_ORIG;
    QVariant PVLR_PAUTA_IPI;
    QVariant PQTD_TRIB;
    QVariant PVLR_UNIT_TRIB;
    QVariant PUNID_TRIB;
    QVariant PFATOR_QTD_TRIB;
    QVariant PVL_BC_ICMS_SN;
    QVariant PALIQ_ICMS_SN;
    QVariant PVL_ICMS_SN;
    QVariant PPED_COMP;
    QVariant PITEM_PED_COMP;
    QVariant PCOD_CONTA_CONTABIL;
    QVariant PCOD_FIL_PEDVDA;
    QVariant PCOD_PEDVDA;
    QVariant PITEM_PEDVDA;
    QVariant PVLR_BC_FCP_ST;
    QVariant PVLR_FCP_ST;
    QVariant PPERC_FCP_ST;
    QVariant PVLR_BC_FCP;
    QVariant PVLR_FCP;
    QVariant PPERC_FCP;
    QVariant PVR_ICMS_ORIGINAL;
    QVariant PVR_BASEICMS_ORIGINAL;
};
void SP_ERP_INCCE_MOVIM_ITEM_NPROC(db::Database &db,
                                   const SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args &args);

// One batch of an existing header, under the key the caller took.
struct SP_ERP_INSERE_LOTEVALIDADE_NPROC_Args {
    qint64 PID_LOTEVALIDADE = 0;
    int PCOD_EMP = 0;
    QVariant PCOD_FIL;
    QVariant PCOD_PROD;
    QVariant PITEM;
    QVariant PNUM_LOTE;
    int PLANC = 0;
    QVariant PDT_VALIDADE;
    QVariant PDT_FABRIC;
    QVariant PSLD_INICIAL;
    QVariant PSAIDAS;
    QVariant PSLD_FINAL;
    QVariant PLOTE_FORNECEDOR;
};
void SP_ERP_INSERE_LOTEVALIDADE_NPROC(db::Database &db,
                                      const SP_ERP_INSERE_LOTEVALIDADE_NPROC_Args &args);

// The totals and the bill fields of an existing header.
struct SP_ERP_ALTCE_MOVIM_NPROC_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    QVariant PVR_PRODUTOS;
    QVariant PVLR_TOT_PRODUTOS;
    QVariant PDT_VENCTO;
    QVariant POBS_TITULO_FINANC;
    QVariant PNUM_TITULO_FINANC;
};
void SP_ERP_ALTCE_MOVIM_NPROC(db::Database &db, const SP_ERP_ALTCE_MOVIM_NPROC_Args &args);

} // namespace tarvo::stock
