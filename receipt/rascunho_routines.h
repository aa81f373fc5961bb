#pragma once

// The receipt drafts' records (CE_MOVIM_RASCUNHO, CE_MOVIM_ITEM_RASCUNHO,
// CE_LOTEVALIDADE_RASCUNHO) and their server routines, one parameter per column of the same
// name:
//
// - PRC_ERP_INSERE_CE_MOVIM_RASCUNHO: a new draft header, numbered above the highest draft
//   (reserved, so two workstations never share a number); the number comes back in PLANC.
// - PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO: one item.
// - PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO: one batch of an item.
// A parameter not given is null; texts are cut to their columns and amounts rounded to their
// scale. Items and batches need their header.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// Deletes the draft with its items and batches, in the caller's transaction (or one of its
// own). Returns whether a draft was there.
bool ExcluiRascunho(db::Database &db, int company, int lanc);

// Deletes every draft of the company under the access key, with their items and batches.
void ExcluiRascunhosPorChave(db::Database &db, int company, const QString &chave);

struct PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Args {
    std::optional<qint64> PCOD_EMP;
    std::optional<QDateTime> PDATA;
    std::optional<qint64> PCOD_DIV;
    std::optional<qint64> PCOD_FORN;
    std::optional<QString> PCNPJ_NFE;
    std::optional<QString> PRAZAO_SOCIAL_NFE;
    std::optional<qint64> PDOC;
    std::optional<QDateTime> PDT_EMISSAO;
    std::optional<QDateTime> PDT_SAIDA;
    std::optional<QString> PCFOP;
    std::optional<double> PVR_PRODUTOS;
    std::optional<double> PVR_ICMS;
    std::optional<QString> POBS;
    std::optional<double> PBC_ICMS;
    std::optional<QString> PSERIE;
    std::optional<double> PVLR_TOT_IPI;
    std::optional<double> PVLR_TOT_PRODUTOS;
    std::optional<qint64> PCOD_FIL_ORIG;
    std::optional<QString> PCHAVEACESSO;
    std::optional<double> PST_BASE_ICMS;
    std::optional<double> PST_VR_ICMS;
    std::optional<double> PST_ICMS_ANTECIP;
    std::optional<QString> PESPECIE;
    std::optional<QString> PESTOQUE_NF;
    std::optional<QString> PNF_USOCONSUMO;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESP_ACESSORIAS;
    std::optional<double> PVR_DESCONTO;
    std::optional<QString> PCOBRANCA;
    std::optional<QString> PINTEGRA_STORE;
    std::optional<QString> PNOME_ARQ_XML_NFE_ENTRADA;
    std::optional<QString> PUSUARIO_CRIACAO;
    std::optional<QDateTime> PDATAHORA_CRIACAO;
    std::optional<QString> PCHAVE_FISCAL_ELETRONICA_REF;
    std::optional<QString> PFLAG_CLI_FORN;
    std::optional<qint64> PCPG;
    std::optional<QString> PCOD_BARRAS;
    std::optional<double> PVLR_TOT_FCP_ST;
    std::optional<double> PVLR_TOT_FCP;
    std::optional<qint64> PCRT_EMIT;
};
struct PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args {
    std::optional<qint64> PCOD_EMP;
    std::optional<qint64> PLANC;
    std::optional<qint64> PITEM;
    std::optional<qint64> PCOD_PROD;
    std::optional<QString> PCOD_PROD_NFE;
    std::optional<QString> PDESC_PROD_NFE;
    std::optional<double> PQTD;
    std::optional<double> PQTD_NFE;
    std::optional<QString> PUNID;
    std::optional<QString> PUNID_NFE;
    std::optional<double> PVR_UNIT;
    std::optional<double> PVR_UNIT_NFE;
    std::optional<double> PBC_ICMS;
    std::optional<double> PVR_ICMS;
    std::optional<double> PICMS;
    std::optional<double> PRED_BASE_ICMS;
    std::optional<double> PVR_ICMS_ORIGINAL;
    std::optional<double> PPERC_IPI;
    std::optional<double> PVLR_IPI;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    std::optional<double> PVR_TOTAL;
    std::optional<double> PVR_TOTAL_NFE;
    std::optional<double> PST_RED_BC_OPER_PROP;
    std::optional<qint64> PCOD_FIL_EST_FISICO;
    std::optional<QString> PCFOP_NFE;
    std::optional<QString> PCST;
    std::optional<QString> PCST_ICMS_ENFDECLARANTE;
    std::optional<double> PALIQ_PIS;
    std::optional<double> PALIQ_COFINS;
    std::optional<QString> PCST_PIS;
    std::optional<QString> PCST_COFINS;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    std::optional<QString> PORIG_MERC;
    std::optional<double> PBC_ICMS_ST;
    std::optional<double> PVR_ICMS_ST;
    std::optional<double> PBC_IPI;
    std::optional<QString> PCST_IPI;
    std::optional<QString> PCST_IPI_ENFDECLARANTE;
    std::optional<QString> PCOD_ENQUAD_IPI;
    std::optional<double> PBC_PIS;
    std::optional<double> PBC_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESCONTO;
    std::optional<double> PVR_DESPACESS;
    std::optional<double> PVLR_PAUTA_IPI;
    std::optional<double> PQTD_TRIB;
    std::optional<double> PVLR_UNIT_TRIB;
    std::optional<QString> PUNID_TRIB;
    std::optional<double> PFATOR_QTD_TRIB;
    std::optional<double> PVL_BC_ICMS_SN;
    std::optional<double> PALIQ_ICMS_SN;
    std::optional<double> PVL_ICMS_SN;
    std::optional<qint64> PTIPO_INF_FISCAL;
    std::optional<QString> PPESQ_TRIB;
    std::optional<QString> PCFOP_CONTRA_PARTIDA;
    std::optional<qint64> PPED_COMP;
    std::optional<qint64> PITEM_PED_COMP;
    std::optional<double> PVLR_BC_FCP_ST;
    std::optional<double> PPERC_FCP_ST;
    std::optional<double> PVLR_FCP_ST;
    std::optional<double> PVLR_BC_FCP;
    std::optional<double> PPERC_FCP;
    std::optional<double> PVLR_FCP;
    std::optional<double> PVR_BASEICMS_ORIGINAL;
};
struct PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO_Args {
    std::optional<qint64> PCOD_EMP;
    std::optional<qint64> PCOD_FIL;
    std::optional<qint64> PLANC;
    std::optional<qint64> PCOD_PROD;
    std::optional<qint64> PITEM;
    std::optional<qint64> PNUM_LOTE;
    std::optional<QDate> PDT_VALIDADE;
    std::optional<QDate> PDT_FABRICACAO;
    std::optional<double> PSLD_INICIAL;
    std::optional<double> PSAIDAS;
    std::optional<double> PSLD_FINAL;
    std::optional<QString> PLOTE_FORNECEDOR;
};
struct PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Result {
    int PLANC = 0;
};
PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Result
PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(db::Database &db, const PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Args &args);
void PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO(db::Database &db,
                                           const PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args &args);
void PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO(
    db::Database &db, const PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO_Args &args);

} // namespace tarvo::receipt
