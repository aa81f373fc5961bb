#pragma once

// The stock entry records (CE_MOVIM and its items CE_MOVIM_ITEM) and their numbering: every
// routine that posts goods into stock (an unprocessed entry processed, a transfer between
// branches, a movement entry) writes its entry through these, so that the numbering and the
// columns' rules are one.
//
// - ProximoLancamentoEntrada: the next LANC of the company's CE_MOVIM (LANC is per company, as
//   its key), reserved (app::ProximoCodigoEmpresa): two workstations never receive one number,
//   and a rollback of the caller's transaction gives it back.
// - GravaCabecalhoEntrada / GravaItemEntrada: one row from a map of column name to value. A name
//   the table does not declare is refused (a fault of the caller, never a silently lost value);
//   every value is bound as its column stores it: amounts rounded to its scale, integers read
//   from text, blank text null for numbers and dates; a text longer than its column is refused
//   naming the column, never cut.
// - SaldoMovidoEntrada: which balance an entry moves, for its posting and for its deletion alike.
//
// Both join the caller's transaction and raise on a failure.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

int ProximoLancamentoEntrada(db::Database &db, int empresa);

void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas);
// The same from the columns' names and their values, one for one and each name once: a row
// copied from another table's fills them with no map to build.
void GravaCabecalhoEntrada(db::Database &db, const QStringList &nomes, const QVariantList &valores);
void GravaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The same rules for an altered row, found by its key (COD_EMP, LANC and, for an item, ITEM),
// which the map must hold; a row that is not there is refused.
void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas);
void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The movement writers over the rules above, each parameter filling the column of its name
// (P and the column), typed as the column: a value left empty (std::nullopt, a null QString, an
// invalid QDateTime) writes null. The alterations keep the stored value of every column they
// are not given (a freight bill's CT-e type, freight type and nature under the general
// movement): the outer std::optional is "given", the inner one of a number the value or null
// (`.PVR_TOTAL = std::optional<double>()` writes null). Every creator of a movement writes it
// through them.
struct SP_ERP_INSERT_CE_MOVIM_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    QDateTime PDATA;
    std::optional<int> PCOD_DIV;
    std::optional<int> PCOD_FORN;
    std::optional<int> PDOC;
    QDateTime PDT_EMISSAO;
    QDateTime PDT_SAIDA;
    QString PCFOP;
    std::optional<int> PCPG;
    std::optional<int> PLOTE;
    QString PTIPO;
    std::optional<int> PCOD_PEDIDO;
    QString PCOBRANCA;
    QString PFISCAL;
    std::optional<double> PVR_PRODUTOS;
    std::optional<double> PVR_ICMS;
    QString POBS;
    QString PFLAG;
    std::optional<double> PBC_ICMS;
    QString PMODELO;
    QString PSERIE;
    QString PEMITENTE;
    std::optional<double> PVLR_TOT_IPI;
    std::optional<double> PVLR_TOT_PRODUTOS;
    std::optional<int> PCOD_FIL_DEST;
    QString PESPECIE;
    std::optional<double> PST_BASE_ICMS;
    std::optional<double> PST_VR_ICMS;
    std::optional<double> PST_ICMS_ANTECIP;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    QString PESTOQUE_NF;
    QString PNF_USOCONSUMO;
    QString PCHAVE_FISCAL_ELETRONICA;
    QString PNOME_ARQ_XML_NFE_ENTRADA;
    QString PUSUARIO_INC;
    QString PUSUARIO_ALT;
    QDateTime PDATA_INC;
    QDateTime PDATA_ALT;
    std::optional<int> PCOD_LANC_ORIG;
    std::optional<double> PVR_PIS;
    std::optional<double> PVR_COFINS;
    std::optional<double> PVR_FRETE;
    std::optional<double> PVR_SEGURO;
    std::optional<double> PVR_DESP_ACESSORIAS;
    std::optional<double> PVR_DESCONTO;
    std::optional<int> PTIPO_MOVTO_DEVOL;
    QString PNF_COMPLEMENTAR;
    std::optional<int> PLANC_COMPLEMENTO;
    QString PINTEGRADO_STORE;
    QString PINTEGRA_STORE;
    QString PCHAVE_FISCAL_ELETRONICA_REF;
    QString PCOD_BARRAS;
    std::optional<double> PVLR_TOT_FCP_ST;
    std::optional<double> PVLR_TOT_FCP;
    QString PTIPO_CTE;
    std::optional<int> PTIPO_FRETE;
    QString PIND_NAT_FRT;
    std::optional<int> PCOD_MUN_ORIG;
    std::optional<int> PCOD_MUN_DEST;
};
void SP_ERP_INSERT_CE_MOVIM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_Args &args);

struct SP_ERP_UPDATE_CE_MOVIM_Args {
    std::optional<int> PCOD_EMP;
    std::optional<int> PLANC;
    std::optional<QDateTime> PDATA;
    std::optional<std::optional<int>> PCOD_DIV;
    std::optional<std::optional<int>> PCOD_FORN;
    std::optional<std::optional<int>> PDOC;
    std::optional<QDateTime> PDT_EMISSAO;
    std::optional<QDateTime> PDT_SAIDA;
    std::optional<QString> PCFOP;
    std::optional<std::optional<int>> PCPG;
    std::optional<std::optional<int>> PLOTE;
    std::optional<QString> PTIPO;
    std::optional<std::optional<int>> PCOD_PEDIDO;
    std::optional<QString> PCOBRANCA;
    std::optional<QString> PFISCAL;
    std::optional<std::optional<double>> PVR_PRODUTOS;
    std::optional<std::optional<double>> PVR_ICMS;
    std::optional<QString> POBS;
    std::optional<QString> PFLAG;
    std::optional<std::optional<double>> PBC_ICMS;
    std::optional<QString> PMODELO;
    std::optional<QString> PSERIE;
    std::optional<QString> PEMITENTE;
    std::optional<std::optional<double>> PVLR_TOT_IPI;
    std::optional<std::optional<double>> PVLR_TOT_PRODUTOS;
    std::optional<std::optional<int>> PCOD_FIL_DEST;
    std::optional<QString> PESPECIE;
    std::optional<std::optional<double>> PST_BASE_ICMS;
    std::optional<std::optional<double>> PST_VR_ICMS;
    std::optional<std::optional<double>> PST_ICMS_ANTECIP;
    std::optional<std::optional<double>> PVR_LV_CONTABIL;
    std::optional<std::optional<double>> PVR_LV_BASE_CALC_ICMS;
    std::optional<std::optional<double>> PVR_LV_OUTRAS;
    std::optional<std::optional<double>> PVR_LV_ISENTAS;
    std::optional<std::optional<double>> PVR_LV_ICMS;
    std::optional<QString> PESTOQUE_NF;
    std::optional<QString> PNF_USOCONSUMO;
    std::optional<QString> PCHAVE_FISCAL_ELETRONICA;
    std::optional<QString> PNOME_ARQ_XML_NFE_ENTRADA;
    std::optional<QString> PUSUARIO_INC;
    std::optional<QString> PUSUARIO_ALT;
    std::optional<QDateTime> PDATA_INC;
    std::optional<QDateTime> PDATA_ALT;
    std::optional<std::optional<int>> PCOD_LANC_ORIG;
    std::optional<std::optional<double>> PVR_PIS;
    std::optional<std::optional<double>> PVR_COFINS;
    std::optional<std::optional<double>> PVR_FRETE;
    std::optional<std::optional<double>> PVR_SEGURO;
    std::optional<std::optional<double>> PVR_DESP_ACESSORIAS;
    std::optional<std::optional<double>> PVR_DESCONTO;
    std::optional<std::optional<int>> PTIPO_MOVTO_DEVOL;
    std::optional<QString> PNF_COMPLEMENTAR;
    std::optional<std::optional<int>> PLANC_COMPLEMENTO;
    std::optional<QString> PINTEGRADO_STORE;
    std::optional<QString> PINTEGRA_STORE;
    std::optional<QString> PCHAVE_FISCAL_ELETRONICA_REF;
    std::optional<QString> PCOD_BARRAS;
    std::optional<std::optional<double>> PVLR_TOT_FCP_ST;
    std::optional<std::optional<double>> PVLR_TOT_FCP;
    std::optional<QString> PTIPO_CTE;
    std::optional<std::optional<int>> PTIPO_FRETE;
    std::optional<QString> PIND_NAT_FRT;
    std::optional<std::optional<int>> PCOD_MUN_ORIG;
    std::optional<std::optional<int>> PCOD_MUN_DEST;
};
void SP_ERP_UPDATE_CE_MOVIM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_Args &args);

struct SP_ERP_INSERT_CE_MOVIM_ITEM_Args {
    int PCOD_EMP = 0;
    int PLANC = 0;
    int PITEM = 0;
    QString PPRODUTO;
    std::optional<double> PQTD;
    std::optional<double> PVRUNIT;
    QDateTime PDT_VAL;
    std::optional<double> PSALDO;
    QString PFLAG;
    std::optional<double> PVR_VENDA;
    std::optional<double> PVR_VENDA_ORIG;
    std::optional<int> PCOD_FIL_PEDVDA;
    std::optional<int> PCOD_PEDVDA;
    std::optional<int> PITEM_PEDVDA;
    std::optional<double> PICMS;
    std::optional<double> PRED_BASE_ICMS;
    std::optional<double> PPERC_IPI;
    std::optional<double> PVLR_IPI;
    std::optional<int> PCOD_FIL_EST_FISICO;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    QString PCFOP_NFE;
    QString PCST;
    std::optional<double> PST_RED_BC_OPER_PROP;
    std::optional<double> PVR_LV_CONTABIL;
    std::optional<double> PVR_LV_BASE_CALC_ICMS;
    std::optional<double> PVR_LV_OUTRAS;
    std::optional<double> PVR_LV_ISENTAS;
    std::optional<double> PVR_LV_ICMS;
    std::optional<double> PVR_TOTAL;
    QDateTime PDT_PRECIFICACAO;
    QString PUSUARIO_PRECIFICACAO;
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
    QString PCST_ICMS_ENFDECLARANTE;
    QString PCST_IPI_ENFDECLARANTE;
    std::optional<double> PVLR_PAUTA_IPI;
    std::optional<double> PVLR_UNIT_TRIB;
    QString PUNID_TRIB;
    std::optional<double> PFATOR_QTD_TRIB;
    std::optional<double> PQTD_TRIB;
    QString PCOD_CONTA_CONTABIL;
    std::optional<double> PVLR_BC_FCP_ST;
    std::optional<double> PPERC_FCP_ST;
    std::optional<double> PVLR_FCP_ST;
    std::optional<double> PVLR_BC_FCP;
    std::optional<double> PPERC_FCP;
    std::optional<double> PVLR_FCP;
    std::optional<double> PVR_ICMS_ORIGINAL;
};
void SP_ERP_INSERT_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_ITEM_Args &args);

struct SP_ERP_UPDATE_CE_MOVIM_ITEM_Args {
    std::optional<int> PCOD_EMP;
    std::optional<int> PLANC;
    std::optional<int> PITEM;
    std::optional<QString> PPRODUTO;
    std::optional<std::optional<double>> PQTD;
    std::optional<std::optional<double>> PVRUNIT;
    std::optional<QDateTime> PDT_VAL;
    std::optional<std::optional<double>> PSALDO;
    std::optional<QString> PFLAG;
    std::optional<std::optional<double>> PVR_VENDA;
    std::optional<std::optional<double>> PVR_VENDA_ORIG;
    std::optional<std::optional<int>> PCOD_FIL_PEDVDA;
    std::optional<std::optional<int>> PCOD_PEDVDA;
    std::optional<std::optional<int>> PITEM_PEDVDA;
    std::optional<std::optional<double>> PICMS;
    std::optional<std::optional<double>> PRED_BASE_ICMS;
    std::optional<std::optional<double>> PPERC_IPI;
    std::optional<std::optional<double>> PVLR_IPI;
    std::optional<std::optional<int>> PCOD_FIL_EST_FISICO;
    std::optional<std::optional<double>> PST_PERC_MVA;
    std::optional<std::optional<double>> PST_ALIQ_ICMS_INTERNA;
    std::optional<QString> PCFOP_NFE;
    std::optional<QString> PCST;
    std::optional<std::optional<double>> PST_RED_BC_OPER_PROP;
    std::optional<std::optional<double>> PVR_LV_CONTABIL;
    std::optional<std::optional<double>> PVR_LV_BASE_CALC_ICMS;
    std::optional<std::optional<double>> PVR_LV_OUTRAS;
    std::optional<std::optional<double>> PVR_LV_ISENTAS;
    std::optional<std::optional<double>> PVR_LV_ICMS;
    std::optional<std::optional<double>> PVR_TOTAL;
    std::optional<QDateTime> PDT_PRECIFICACAO;
    std::optional<QString> PUSUARIO_PRECIFICACAO;
    std::optional<QString> PCST_PIS;
    std::optional<QString> PCST_COFINS;
    std::optional<std::optional<double>> PALIQ_PIS;
    std::optional<std::optional<double>> PALIQ_COFINS;
    std::optional<std::optional<double>> PVR_PIS;
    std::optional<std::optional<double>> PVR_COFINS;
    std::optional<QString> PORIG_MERC;
    std::optional<std::optional<double>> PBC_ICMS_ST;
    std::optional<std::optional<double>> PVR_ICMS_ST;
    std::optional<std::optional<double>> PBC_IPI;
    std::optional<QString> PCST_IPI;
    std::optional<QString> PCOD_ENQUAD_IPI;
    std::optional<std::optional<double>> PBC_PIS;
    std::optional<std::optional<double>> PBC_COFINS;
    std::optional<std::optional<double>> PVR_FRETE;
    std::optional<std::optional<double>> PVR_SEGURO;
    std::optional<std::optional<double>> PVR_DESCONTO;
    std::optional<std::optional<double>> PVR_DESPACESS;
    std::optional<std::optional<double>> PQTD_ORIG;
    std::optional<std::optional<double>> PVRUNIT_ORIG;
    std::optional<QString> PUNID_ORIG;
    std::optional<QString> PCST_ICMS_ENFDECLARANTE;
    std::optional<QString> PCST_IPI_ENFDECLARANTE;
    std::optional<std::optional<double>> PVLR_PAUTA_IPI;
    std::optional<std::optional<double>> PVLR_UNIT_TRIB;
    std::optional<QString> PUNID_TRIB;
    std::optional<std::optional<double>> PFATOR_QTD_TRIB;
    std::optional<std::optional<double>> PQTD_TRIB;
    std::optional<QString> PCOD_CONTA_CONTABIL;
    std::optional<std::optional<double>> PVLR_BC_FCP_ST;
    std::optional<std::optional<double>> PPERC_FCP_ST;
    std::optional<std::optional<double>> PVLR_FCP_ST;
    std::optional<std::optional<double>> PVLR_BC_FCP;
    std::optional<std::optional<double>> PPERC_FCP;
    std::optional<std::optional<double>> PVLR_FCP;
    std::optional<std::optional<double>> PVR_ICMS_ORIGINAL;
};
void SP_ERP_UPDATE_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_ITEM_Args &args);

// The writers' columns, in their parameters' order.
const QStringList &ColunasCabecalhoEntrada();
const QStringList &ColunasItemEntrada();

// The writers' arguments from a record of the movement as the windows keep it (column name to
// value): what the record does not hold is null, or not given to an alteration. A name that is
// no column of the writer is refused; each value is read as its column keeps it (numbers and
// dates from text, amounts rounded to its scale), refusing one that is none or a text longer
// than its column, naming the column.
SP_ERP_INSERT_CE_MOVIM_Args ArgumentosCabecalhoEntrada(const QVariantMap &colunas);
SP_ERP_UPDATE_CE_MOVIM_Args ArgumentosAlteracaoCabecalhoEntrada(const QVariantMap &colunas);
SP_ERP_INSERT_CE_MOVIM_ITEM_Args ArgumentosItemEntrada(const QVariantMap &colunas);
SP_ERP_UPDATE_CE_MOVIM_ITEM_Args ArgumentosAlteracaoItemEntrada(const QVariantMap &colunas);

// The balance a stock entry moves, as MovimentaEstoque's tipoBaixa: empty for none (goods for
// own use, or a CFOP whose MOV_ESTOQUE is 'N'), "1" the fiscal balance alone (ESTOQUE_NF 'S'),
// "2" both for an entry in the fiscal book (FISCAL 'S'), else "0" the physical balance.
QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal);
// The same with the CFOP's MOV_ESTOQUE already read (none: the company has no such CFOP).
QString SaldoMovidoEntrada(const std::optional<QVariant> &movEstoque, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal);

} // namespace tarvo::stock
