#pragma once

// The server routines that write unprocessed entries (CE_MOVIM_NPROC, CE_MOVIM_ITEM_NPROC and
// CE_LOTEVALIDADE_NPROC). They only record what they are given: nothing reaches stock, the books
// or the payables until the entry is processed. They live here because the supplier EDI import
// writes entries too; the tables are declared by the receipt schema.
//
// Each member fills the column of the same name (PEXIGE_CONFERENCIA: DOC_EXIGE_CONFERENCIA,
// PDT_FABRIC: DT_FABRICACAO). An empty optional, a null date or a null QString leaves the column
// null (an empty, non-null QString stays empty text). Numbers are rounded to the column's scale.
// A text longer than its column, a missing company, or an entry that does not exist fails the
// call ("…o parâmetro @PSERIE…").
//
// Callers holding a row value, a valor() result or an imported text read it with the helpers
// below, which take numbers with "," or "." as the decimal point, dates as "yyyy-mm-dd" text or
// dates, and empty text as null; a value that does not read is refused naming the parameter
// (campo without its "@": "PDOC" gives "…o parâmetro @PDOC…").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

std::optional<int> InteiroNproc(const QVariant &value, const char *campo);
std::optional<double> NumeroNproc(const QVariant &value, const char *campo);
// Null when blank; a date comes at the start of its day.
QDateTime DataNproc(const QVariant &value, const char *campo);
// A null value is a null text (NULL); anything else as its text.
QString TextoNproc(const QVariant &value);

// A new header, waiting to be processed (FLAG '0'). The entry number is taken from a counter
// that starts above the highest LANC of the table, so two workstations never share one and it
// is unique across companies.
struct SP_ERP_INCCE_MOVIM_NPROC_Args {
    int PCOD_EMP = 0;
    QDateTime PDATA;
    std::optional<int> PCOD_DIV;
    std::optional<int> PCOD_FORN;
    std::optional<int> PDOC;
    QDateTime PDT_EMISSAO;
    QDateTime PDT_SAIDA;
    QString PCFOP;
    std::optional<int> PCPG;
    QString PTIPO;
    QString PFISCAL;
    std::optional<double> PVR_PRODUTOS;
    QString PEXIGE_CONFERENCIA;
    std::optional<double> PVR_ICMS;
    QString POBS;
    std::optional<double> PBC_ICMS;
    QString PSERIE;
    std::optional<double> PVLR_TOT_IPI;
    std::optional<double> PVLR_TOT_PRODUTOS;
    std::optional<int> PCOD_FIL_ORIG;
    QDateTime PDT_VENCTO;
    QString POBS_TITULO_FINANC;
    QString PNUM_TITULO_FINANC;
    std::optional<int> PORIGEM;
    QString PESPECIE;
    std::optional<double> PST_BASE_ICMS;
    std::optional<double> PST_VR_ICMS;
    std::optional<double> PST_ICMS_ANTECIP;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    std::optional<double> PVLR_TOT_FCP_ST;
    std::optional<double> PVLR_TOT_FCP;
    QString PCOBRANCA;
    QString PESTOQUE_NF;
    QString PNF_USOCONSUMO;
    QString PCHAVEACESSO;
    std::optional<int> PCOD_LANC_ORIG;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESP_ACESSORIAS;
    std::optional<double> PVR_DESCONTO;
    QString PINTEGRADO_STORE;
    QString PINTEGRA_STORE;
    QString PCHAVE_FISCAL_ELETRONICA_REF;
    QString PFLAG_CLI_FORN;
    QString PCOD_BARRAS;
    std::optional<int> PCRT_EMIT;
    QString PFINANCEIRO_CR;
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
    QString PPRODUTO;
    std::optional<double> PQTD;
    std::optional<double> PVRUNIT;
    std::optional<double> PICMS;
    std::optional<double> PRED_BASE_ICMS;
    std::optional<double> PPERC_IPI;
    std::optional<double> PVLR_IPI;
    std::optional<int> PCOD_FIL_EST_FISICO;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    QString PCFOP_NFE;
    QString PCST;
    QString PCST_ICMS_ENFDECLARANTE;
    std::optional<double> PST_RED_BC_OPER_PROP;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    std::optional<double> PVR_TOTAL;
    QString PCST_PIS;
    QString PCST_COFINS;
    std::optional<double> PALIQ_PIS;
    std::optional<double> PALIQ_COFINS;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    QString PORIG_MERC;
    std::optional<double> PBC_ICMS_ST;
    std::optional<double> PVR_ICMS_ST;
    std::optional<double> PBC_IPI;
    QString PCST_IPI;
    QString PCST_IPI_ENFDECLARANTE;
    QString PCOD_ENQUAD_IPI;
    std::optional<double> PBC_PIS;
    std::optional<double> PBC_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESCONTO;
    std::optional<double> PVR_DESPACESS;
    std::optional<double> PQTD_ORIG;
    std::optional<double> PVRUNIT_ORIG;
    QString PUNID_ORIG;
    std::optional<double> PVLR_PAUTA_IPI;
    std::optional<double> PQTD_TRIB;
    std::optional<double> PVLR_UNIT_TRIB;
    QString PUNID_TRIB;
    std::optional<double> PFATOR_QTD_TRIB;
    std::optional<double> PVL_BC_ICMS_SN;
    std::optional<double> PALIQ_ICMS_SN;
    std::optional<double> PVL_ICMS_SN;
    std::optional<int> PPED_COMP;
    std::optional<int> PITEM_PED_COMP;
    QString PCOD_CONTA_CONTABIL;
    std::optional<int> PCOD_FIL_PEDVDA;
    QString PCOD_PEDVDA;
    std::optional<int> PITEM_PEDVDA;
    std::optional<double> PVLR_BC_FCP_ST;
    std::optional<double> PVLR_FCP_ST;
    std::optional<double> PPERC_FCP_ST;
    std::optional<double> PVLR_BC_FCP;
    std::optional<double> PVLR_FCP;
    std::optional<double> PPERC_FCP;
    std::optional<double> PVR_ICMS_ORIGINAL;
    std::optional<double> PVR_BASEICMS_ORIGINAL;
};
void SP_ERP_INCCE_MOVIM_ITEM_NPROC(db::Database &db,
                                   const SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args &args);

// One batch of an existing header, under the key the caller took.
struct SP_ERP_INSERE_LOTEVALIDADE_NPROC_Args {
    qint64 PID_LOTEVALIDADE = 0;
    int PCOD_EMP = 0;
    std::optional<int> PCOD_FIL;
    std::optional<int> PCOD_PROD;
    std::optional<int> PITEM;
    std::optional<int> PNUM_LOTE;
    int PLANC = 0;
    QDate PDT_VALIDADE;
    QDate PDT_FABRIC;
    std::optional<double> PSLD_INICIAL;
    std::optional<double> PSAIDAS;
    std::optional<double> PSLD_FINAL;
    QString PLOTE_FORNECEDOR;
};
void SP_ERP_INSERE_LOTEVALIDADE_NPROC(db::Database &db,
                                      const SP_ERP_INSERE_LOTEVALIDADE_NPROC_Args &args);

// The totals and the bill fields of an existing header.
struct SP_ERP_ALTCE_MOVIM_NPROC_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    std::optional<double> PVR_PRODUTOS;
    std::optional<double> PVLR_TOT_PRODUTOS;
    QDateTime PDT_VENCTO;
    QString POBS_TITULO_FINANC;
    QString PNUM_TITULO_FINANC;
};
void SP_ERP_ALTCE_MOVIM_NPROC(db::Database &db, const SP_ERP_ALTCE_MOVIM_NPROC_Args &args);

} // namespace tarvo::stock
