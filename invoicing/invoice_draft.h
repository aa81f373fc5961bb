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

// The header and the items take a record of their table's columns (upper-case names, as
// RegistroNf keeps them); a key left out is null, and a column the table does not declare is
// refused before the statement.
struct SP_ERP_INSERE_NF_LANC_Result {
    int PCOD_LANC = 0;
};
// COD_LANC 0 or null reserves a new code, as GravaRascunhoNf does; the code written comes back.
SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db, const RegistroNf &colunas);
void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const RegistroNf &colunas);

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
