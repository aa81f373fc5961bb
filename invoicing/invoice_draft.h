#pragma once

// An invoice as the builders put it together before it is written: the header, the items with
// their medicine batches, law row and destination-share row, the order links, the segregation
// rows and the instalments. Each record holds its columns by name; a column left unset (or set
// to null) is absent from the insert and stays null. GravaRascunhoNf writes the whole invoice
// in one transaction and gives it its COD_LANC.

#include "framework/core/errors.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// One row's columns (upper-case names) and values. A record of a declared table reads only
// the table's columns: asking for one it does not declare throws, as a dataset's FieldByName
// does, so that a renamed column never reads as 0. A declared column left unset reads as null.
class RegistroNf {
public:
    RegistroNf() = default;
    explicit RegistroNf(QString tabela) : tabela_(std::move(tabela)) {}
    RegistroNf(QString tabela, const QVariantMap &valores);
    RegistroNf &set(const QString &column, const QVariant &value);
    QVariant value(const QString &column) const;
    bool has(const QString &column) const;
    const QVariantMap &valores() const { return valores_; }
    const QString &tabela() const { return tabela_; }

private:
    void confere(const QString &column) const;

    QString tabela_;
    QVariantMap valores_;
};

struct ItemRascunhoNf {
    int item = 0;                                       // ITEM
    RegistroNf campos{QStringLiteral("NF_LANC_ITEM")}; // NF_LANC_ITEM
    std::vector<RegistroNf> lotes;            // NF_LANC_ITEM_LOTE_MED; SEQ 1 upwards if unset
    std::optional<RegistroNf> lei;            // NF_LANC_ITEM_LEIS
    std::optional<RegistroNf> partilhaUfDest; // NF_LANC_ITEM_ICMS_UF_DEST
};

struct RascunhoNf {
    int codEmp = 0;
    int codDiv = 0;
    int codLanc = 0;      // 0 until written
    RegistroNf cabecalho{QStringLiteral("NF_LANC")};
    std::vector<ItemRascunhoNf> itens;
    std::vector<RegistroNf> pedidos;     // NF_PEDIDO: COD_PED, PED_DESC
    std::vector<RegistroNf> segregacoes; // NF_SEGREGACAO: COD_DIV_PED, COD_PED, …
    std::vector<RegistroNf> parcelas;    // NF_FATURA: PARCELA, VALOR, DT_VENCTO, …
};

// A row of the draft that the database refused: its table, the driver's text and the class of
// the failure, for the writer's own message.
class FalhaGravacaoNf : public Error {
public:
    FalhaGravacaoNf(QString tabela, QString mensagem, QString classe)
        : Error(mensagem), tabela_(std::move(tabela)), classe_(std::move(classe))
    {
    }
    const QString &tabela() const { return tabela_; }
    const QString &classe() const { return classe_; }

private:
    QString tabela_;
    QString classe_;
};

// Writes the draft (joining the caller's transaction, or in one of its own) and returns its
// COD_LANC: the largest of the whole NF_LANC table plus one, reserved, so that two workstations
// and two companies never share one. The keys of every row come from the draft (company,
// branch, COD_LANC, item), whatever the records say; amounts are rounded to their columns'
// scales. A column that its table does not declare is refused before anything is written.
// Nothing stays written when a row fails; a refused row raises FalhaGravacaoNf.
// `codLancMantido` above 0 writes the draft under that code instead (an altered invoice whose
// old rows the caller has removed in the same transaction).
int GravaRascunhoNf(db::Database &db, RascunhoNf &rascunho, int codLancMantido = 0);

// The row writer of every invoice table: inserts the record's non-null columns over the keys
// given (keys win over the record), amounts rounded to their columns' scales. An undeclared
// table or column is refused before the statement; a refused row raises FalhaGravacaoNf.
void InsereRegistroNf(db::Database &db, const QString &tabela, const QVariantMap &chaves,
                      const RegistroNf &registro);

// A record's value of column `coluna` for a typed writer: null or a blank text as not given; any
// other value that is no number (no whole number, for InteiroOuNulo) is refused naming the
// column, never written as null.
std::optional<int> InteiroOuNulo(const QVariant &valor, const QString &coluna);
std::optional<double> NumeroOuNulo(const QVariant &valor, const QString &coluna);

// The row writers of the invoice tables, one per table, each inserting through
// InsereRegistroNf: the key columns go as given, the others only when not null (an unset
// optional, a null text or an invalid date), amounts rounded to their columns' scales.

// The header and the items take one member per column of their table, typed as the column.
// COD_LANC 0 reserves a new code, as GravaRascunhoNf does; the code written comes back.
struct SP_ERP_INSERE_NF_LANC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QDateTime PDATA;
    std::optional<int> PNF;
    std::optional<int> PCOD_CLI;
    QDateTime PDT_EMISSAO;
    QDateTime PDT_SAIDA;
    QString PHR_SAIDA;
    QString PCFOP;
    std::optional<int> PCPG;
    std::optional<double> PBASE_ICMS;
    std::optional<double> PVR_ICMS;
    std::optional<double> PB_ICMS_SUB;
    std::optional<double> PVR_ICMS_SUB;
    std::optional<double> PVR_PRODUTOS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PDESP_ACESSOR;
    std::optional<double> PVR_IPI;
    std::optional<double> PVR_NF;
    QString PQTD;
    QString PESPECIE;
    QString PMARCA;
    QString PNUMERO;
    QString PPESO_BRUTO;
    QString PPESO_LIQ;
    QString POBS;
    QString PRECEBER;
    QString PFLAG;
    QString PFRETE_CONTA;
    std::optional<int> PCOD_TRANSP;
    std::optional<double> PVR_TOT_IPI;
    std::optional<int> PCOD_TRAT_FISC;
    QString POBS_CORPONF;
    QString PSERIE;
    std::optional<int> PCOD_FIL_DEST;
    QString PESPECIE_NF;
    QString PCOD_LSTPRC;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    QString PNFE_SITUACAO;
    QString PNFE_STATUS;
    QString PNFE_CHAVEACESSO;
    std::optional<int> PNFE_ID_LOTE;
    QString PNFE_TIPO_ENTSAI;
    QString PNFE_CHAVEACESSO_NFCOMP;
    QString PNFE_TIPOEMISSAO;
    QString PNFE_FINALIDADE_EMISSAO;
    QString PNFE_DIGEST_VALUE;
    QString PNFE_STATUS_RET;
    QString PNFE_MOTIVO_RET;
    QString PNFE_STATUS_RET_CANC;
    QString PNFE_MOTIVO_RET_CANC;
    QString PNFE_PROTOCOLO_NFE;
    QDateTime PNFE_DATA_PROTOCOLO_NFE;
    QString PNFE_VERSAO_LAYOUT;
    QString PNFE_TIPOIMPRESSAODANFE;
    std::optional<int> PNFE_DIV;
    QString PNFE_TIPOAMBIENTE;
    QString PNFE_CNF;
    QString PNFE_JUSTIFIC_CANCEL;
    QString PNFE_DANFE_IMPRESSO;
    QString PNFE_DADOSADICIONAIS;
    QString PNFE_DADOSFATURA;
    std::optional<double> PALIQ_ICMS_ME;
    std::optional<double> PVR_ICMS_ME;
    QString PGNRE_ST;
    QDateTime PDATA_GERACAO_GNRE_ST;
    QString PUSER_CAD;
    QDateTime PDT_CAD;
    QString PUSER_CANC;
    QDateTime PDT_CANC;
    QString PHR_CAD;
    QString PHR_CANC;
    QString PNFE_CODBARRA_CONT;
    QDateTime PNFE_DH_CONTINGENCIA;
    QString PNFE_JUSTIF_CONTINGENCIA;
    std::optional<int> PNFE_PRE_VALIDACAO;
    std::optional<double> PVR_LV_BASE_ICMS_ST;
    std::optional<double> PVR_LV_VR_ICMS_ST;
    QString PNFE_NUM_RECIBO_LOTE;
    QString PNFE_FLAG_DISTRIB;
    QString PNFE_USER_ULTDISTRIB;
    QDateTime PNFE_DT_ULTDISTRIB;
    QString PNFE_EMAIL_ULTDISTRIB;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    QString PNFE_PROTOCOLO_NFE_CANC;
    QDateTime PNFE_DATA_PROTOCOLO_NFE_CANC;
    std::optional<double> PVR_DESCONTO;
    QString PDENEGADA_ESTORNO;
    QString PDENEGADA_USUARIO;
    QDateTime PDENEGADA_DATA;
    std::optional<int> PCAMPO_INT;
    QString PDOC_RELACIONADO;
    QString PNFE_HR_SAIDA;
    std::optional<double> PCAMPO_NUMERIC;
    QDateTime PCAMPO_DATETIME;
    std::optional<double> PTOT_TRIB_LEI_TRANSP;
    std::optional<double> PVR_II;
    std::optional<double> PVLR_INCENTIVO_FISCAL;
    QString PINTEGRADO_STORE;
    QDateTime PDT_HR_EMISSAO;
    std::optional<int> PIND_FINAL;
    std::optional<int> PIND_PRES;
    QString PNFE_CHAVEACESSO_NFDEVOL;
    std::optional<double> PVL_FCP;
    std::optional<double> PVL_ICMS_UF_DEST;
    std::optional<double> PVL_ICMS_UF_REMET;
    QString PPEDIDO;
    std::optional<double> PVL_FCP_ST;
    std::optional<double> PIPI_DEVOL;
    std::optional<double> PBC_IPI;
    std::optional<int> PTIPO_CALC_FRETE;
    std::optional<double> PVR_ICMS_DESONERADO;
};
struct SP_ERP_INSERE_NF_LANC_Result {
    int PCOD_LANC = 0;
};
SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db,
                                                   const SP_ERP_INSERE_NF_LANC_Args &a);

struct SP_ERP_INSERE_NF_LANC_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    QString PPRODUTO;
    QString PSIT_TRIB;
    std::optional<double> PQTD;
    std::optional<double> PVR_TOTAL;
    std::optional<double> PICMS;
    std::optional<int> PPEDIDO;
    std::optional<double> PRED_BASE_ICMS;
    std::optional<double> PPERC_IPI;
    std::optional<double> PVR_IPI;
    QString PTOT_AUXILIAR;
    std::optional<int> PCOD_FISCAL;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    QString PCFOP_NFS;
    std::optional<double> PST_RED_BC_ICMS_INTERNA;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    QString PCST_PIS;
    QString PCST_COFINS;
    std::optional<double> PALIQ_PIS;
    std::optional<double> PALIQ_COFINS;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    std::optional<double> PBC_ICMS_ST;
    std::optional<double> PVR_ICMS_ST;
    std::optional<double> PBC_IPI;
    QString PCST_IPI;
    QString PCOD_ENQUAD_IPI;
    std::optional<double> PBC_PIS;
    std::optional<double> PBC_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESCONTO;
    std::optional<double> PVR_DESPACESS;
    std::optional<double> PPERC_PMC;
    std::optional<double> PTRIB_LEI_TRANSP;
    QString PNUMERO_FCI;
    std::optional<int> PEX_TIPI;
    std::optional<double> PQTD_TRIB;
    std::optional<double> PVR_BC_II;
    std::optional<double> PVR_DESP_ADU_II;
    std::optional<double> PVR_IOF_II;
    std::optional<double> PVR_II;
    QString PDESC_PROD_CRED_ICMS;
    std::optional<double> PVLR_PAUTA_IPI;
    QString PUNID_TRIB;
    std::optional<double> PFATOR_QTD_TRIB;
    QString PMOD_BC_ICMS;
    QString PMOD_BC_ICMS_ST;
    QString PPROCODBAR_TRIB;
    std::optional<double> PVLR_INCENTIVO_FISCAL;
    std::optional<double> PVLR_UNIT_TRIB;
    QString PNUM_PED_COMPRA;
    std::optional<int> PNUM_ITEM_PED_COMPRA;
    std::optional<double> PPERC_DIFER_ICMS;
    std::optional<double> PVR_ICMS_DIFERIDO;
    std::optional<double> PVR_PAUTA_ICMS_INTERNA;
    std::optional<double> PVR_PAUTA_ICMS_ST;
    QString PCOD_CONTA_CONTABIL;
    std::optional<double> PALIQ_FCP;
    std::optional<double> PBC_FCP;
    std::optional<double> PVL_FCP;
    std::optional<double> PBC_FCP_ST;
    std::optional<double> PVL_FCP_ST;
    std::optional<double> PIPI_DEVOL;
    std::optional<double> PPERC_DEVOL;
    std::optional<double> PALIQ_ICMS_EFETIVO;
    std::optional<double> PRED_BC_ICMS_EFETIVO;
    std::optional<double> PBC_ICMS_EFETIVO;
    std::optional<double> PVR_ICMS_EFETIVO;
    std::optional<double> PVR_UNIT;
    std::optional<double> PBC_ICMS_ST_RET;
    std::optional<double> PVR_ICMS_ST_RET;
    std::optional<double> PCARGA_MEDIA_ST;
    std::optional<double> PVR_ICMS_SUBSTITUTO;
    std::optional<double> PALIQ_ICMS_DESONERADO;
    std::optional<double> PVR_ICMS_DESONERADO;
    std::optional<int> PMOTIVO_ICMS_DESONERADO;
    QString PTIPO_CALCULO_ST;
    std::optional<int> PITEM_DOC_RELACIONAL;
    std::optional<double> PVR_ICMS_ME;
    std::optional<double> PBC_ICMS;
    std::optional<double> PVR_ICMS;
};
void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const SP_ERP_INSERE_NF_LANC_ITEM_Args &a);

// The header's and the item's arguments from a record of their columns (name to value), as a
// dataset or a file holds them: what the record does not hold is null. A name that is no column
// of the writer is refused, and so is a record without its keys (the header's COD_LANC may be
// left out); each value is read by its column's rule, refusing one that is no number or date,
// or a text longer than its column, naming the column.
SP_ERP_INSERE_NF_LANC_Args ArgumentosCabecalhoNf(const QVariantMap &colunas);
SP_ERP_INSERE_NF_LANC_ITEM_Args ArgumentosItemNf(const QVariantMap &colunas);

struct PRC_ERP_INSERE_NF_LANC_ITEM_LEIS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    std::optional<int> PCOD_PROD;
    std::optional<int> PCOD_LEI;
    QString PDECRETO;
    std::optional<int> PCOD_FISCAL_UTIL;
    std::optional<int> PCOD_FISCAL_ORIG;
    std::optional<double> PALIQ_ICMS_UTIL;
    std::optional<double> PALIQ_ICMS_ORIG;
    std::optional<double> PRED_BC_ICMS_UTIL;
    std::optional<double> PRED_BC_ICMS_ORIG;
    std::optional<double> PALIQ_MVA_UTIL;
    std::optional<double> PALIQ_MVA_ORIG;
    std::optional<double> PALIQ_ICMS_ST_UTIL;
    std::optional<double> PALIQ_ICMS_ST_ORIG;
    std::optional<double> PRED_BC_ICMS_ST_UTIL;
    std::optional<double> PRED_BC_ICMS_ST_ORIG;
    QString PCFOP_AUX_UTIL;
    QString PCFOP_AUX_ORIG;
    QString PCST_UTIL;
    QString PCST_ORIG;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_ITEM_LEIS_Args &a);

struct PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    std::optional<int> PCOD_PROD;
    std::optional<double> PVL_BC;
    std::optional<double> PALIQ_FCP;
    std::optional<double> PALIQ_ICMS_UF_DEST;
    std::optional<double> PALIQ_ICMS_INTER;
    std::optional<double> PALIQ_ICMS_INTER_PART;
    std::optional<double> PVL_FCP;
    std::optional<double> PVL_ICMS_UF_DEST;
    std::optional<double> PVL_ICMS_UF_REMET;
    std::optional<double> PBC_FCP_ST;
    std::optional<double> PVL_FCP_ST;
    std::optional<double> PBC_FCP;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(db::Database &db,
                                              const PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST_Args &a);

// PED_DESC 'S' for a discount order linked to the invoice.
struct SP_ERP_INSERE_NF_PEDIDO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PCOD_PED = 0;
    QString PPED_DESC;
};
void SP_ERP_INSERE_NF_PEDIDO(db::Database &db, const SP_ERP_INSERE_NF_PEDIDO_Args &a);

struct PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PCOD_PED = 0;
};
void PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(db::Database &db,
                                       const PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF_Args &a);

struct PRC_ERP_INSERE_NF_SEGREGACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV_NF = 0;
    int PCOD_LANC = 0;
    int PCOD_DIV_PED = 0;
    int PCOD_PED = 0;
    QString PUSUARIO;
    QDateTime PDATAHORA;
    std::optional<double> PVR_NF;
    std::optional<double> PVR_PEDIDO;
    std::optional<int> PCOD_VEND;
    std::optional<double> PBC_COMISSAO;
    std::optional<double> PVR_COMISSAO;
};
void PRC_ERP_INSERE_NF_SEGREGACAO(db::Database &db, const PRC_ERP_INSERE_NF_SEGREGACAO_Args &a);

struct PRC_ERP_INSERE_NF_LANC_CUPOM_REF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PCOD_ECF = 0;
    QString PNUM_CUPOM;
    QDateTime PDATA;
    QString PMODELO;
};
void PRC_ERP_INSERE_NF_LANC_CUPOM_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_CUPOM_REF_Args &a);

struct PRC_ERP_INSERE_NF_LANC_ITEM_DI_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    QString PNUM_DI;
    QDateTime PDATA_DI;
    QString PTIPO_DOC_DI;
    std::optional<double> PVLR_PAGO_PIS;
    std::optional<double> PVLR_PAGO_COFINS;
    QString PNUM_ATO_DRAWBACK;
    std::optional<int> PTIPO_INTERMEDIO;
    QString PCNPJ_ADQUIRENTE;
    QString PUF_ADQUIRENTE;
    QDateTime PDATA_DESEMB;
    QString PLOCAL_DESEMB;
    QString PUF_DESEMB;
    QString PCOD_EXPORTADOR;
    std::optional<int> PVIA_TRANSP;
    std::optional<double> PVR_AFRMM;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_DI(db::Database &db, const PRC_ERP_INSERE_NF_LANC_ITEM_DI_Args &a);

struct PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    QString PNUM_DI;
    std::optional<int> PNUM_ADICAO;
    std::optional<int> PNUM_ADICAO_SEQ;
    QString PCOD_FABRIC;
    std::optional<double> PVLR_DESC_DI;
    QString PNUM_ATO_DRAWBACK;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(db::Database &db,
                                        const PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI_Args &a);

struct PRC_ERP_INSERE_NF_LANC_EXPORTACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QString PUF_SAIDA_PAIS;
    QString PLOCAL_EXPORTACAO;
    QString PLOCAL_DESPACHO;
};
void PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db::Database &db,
                                       const PRC_ERP_INSERE_NF_LANC_EXPORTACAO_Args &a);

struct PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    int PSEQ = 0;
    QString PNUM_DRAWBACK;
    QString PREG_EXPORTACAO;
    QString PCHAVE_ACESSO_NFE;
    std::optional<double> PQTD_EXPORTADA;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(db::Database &db,
                                            const PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO_Args &a);

// TIPO_REF '0' an issued document, '1' a received one; GER_ASS_DEV 'S' when the return
// wizard made the invoice.
struct PRC_ERP_INSERE_NF_LANC_DEVOL_REF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QString PTIPO_REF;
    int PCOD_DIV_REF = 0;
    int PCOD_LANC_REF = 0;
    int PNF_REF = 0;
    QString PNFE_CHAVEACESSO_REF;
    QString PGER_ASS_DEV;
};
void PRC_ERP_INSERE_NF_LANC_DEVOL_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_DEVOL_REF_Args &a);

struct SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    int PSEQ = 0;
    std::optional<int> PCOD_PROD;
    QString PLOTE;
    std::optional<double> PQTD;
    QDateTime PDT_FABRIC;
    QDateTime PDT_VALIDADE;
    std::optional<double> PVR_PMC;
};
void SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db::Database &db,
                                         const SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED_Args &a);

} // namespace tarvo::invoicing
