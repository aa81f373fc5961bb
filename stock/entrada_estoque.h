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
void GravaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The same rules for an altered row, found by its key (COD_EMP, LANC and, for an item, ITEM),
// which the map must hold; a row that is not there is refused.
void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas);
void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas);
// The movement writers over the rules above, each parameter filling the column of its name
// (P and the column). A value left null writes null; the alterations keep the stored value of
// every column they are not given (a freight bill's CT-e type, freight type and nature under
// the general movement). Every creator of a movement writes it through them.
struct SP_ERP_INSERT_CE_MOVIM_Args {
    QVariant PCOD_EMP;
    QVariant PLANC;
    QVariant PDATA;
    QVariant PCOD_DIV;
    QVariant PCOD_FORN;
    QVariant PDOC;
    QVariant PDT_EMISSAO;
    QVariant PDT_SAIDA;
    QVariant PCFOP;
    QVariant PCPG;
    QVariant PLOTE;
    QVariant PTIPO;
    QVariant PCOD_PEDIDO;
    QVariant PCOBRANCA;
    QVariant PFISCAL;
    QVariant PVR_PRODUTOS;
    QVariant PVR_ICMS;
    QVariant POBS;
    QVariant PFLAG;
    QVariant PBC_ICMS;
    QVariant PMODELO;
    QVariant PSERIE;
    QVariant PEMITENTE;
    QVariant PVLR_TOT_IPI;
    QVariant PVLR_TOT_PRODUTOS;
    QVariant PCOD_FIL_DEST;
    QVariant PESPECIE;
    QVariant PST_BASE_ICMS;
    QVariant PST_VR_ICMS;
    QVariant PST_ICMS_ANTECIP;
    QVariant PVR_LV_CONTABIL;
    QVariant PVR_LV_BASE_CALC_ICMS;
    QVariant PVR_LV_OUTRAS;
    QVariant PVR_LV_ISENTAS;
    QVariant PVR_LV_ICMS;
    QVariant PESTOQUE_NF;
    QVariant PNF_USOCONSUMO;
    QVariant PCHAVE_FISCAL_ELETRONICA;
    QVariant PNOME_ARQ_XML_NFE_ENTRADA;
    QVariant PUSUARIO_INC;
    QVariant PUSUARIO_ALT;
    QVariant PDATA_INC;
    QVariant PDATA_ALT;
    QVariant PCOD_LANC_ORIG;
    QVariant PVR_PIS;
    QVariant PVR_COFINS;
    QVariant PVR_FRETE;
    QVariant PVR_SEGURO;
    QVariant PVR_DESP_ACESSORIAS;
    QVariant PVR_DESCONTO;
    QVariant PTIPO_MOVTO_DEVOL;
    QVariant PNF_COMPLEMENTAR;
    QVariant PLANC_COMPLEMENTO;
    QVariant PINTEGRADO_STORE;
    QVariant PINTEGRA_STORE;
    QVariant PCHAVE_FISCAL_ELETRONICA_REF;
    QVariant PCOD_BARRAS;
    QVariant PVLR_TOT_FCP_ST;
    QVariant PVLR_TOT_FCP;
    QVariant PTIPO_CTE;
    QVariant PTIPO_FRETE;
    QVariant PIND_NAT_FRT;
    QVariant PCOD_MUN_ORIG;
    QVariant PCOD_MUN_DEST;
};
void SP_ERP_INSERT_CE_MOVIM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_Args &args);

struct SP_ERP_UPDATE_CE_MOVIM_Args {
    std::optional<QVariant> PCOD_EMP;
    std::optional<QVariant> PLANC;
    std::optional<QVariant> PDATA;
    std::optional<QVariant> PCOD_DIV;
    std::optional<QVariant> PCOD_FORN;
    std::optional<QVariant> PDOC;
    std::optional<QVariant> PDT_EMISSAO;
    std::optional<QVariant> PDT_SAIDA;
    std::optional<QVariant> PCFOP;
    std::optional<QVariant> PCPG;
    std::optional<QVariant> PLOTE;
    std::optional<QVariant> PTIPO;
    std::optional<QVariant> PCOD_PEDIDO;
    std::optional<QVariant> PCOBRANCA;
    std::optional<QVariant> PFISCAL;
    std::optional<QVariant> PVR_PRODUTOS;
    std::optional<QVariant> PVR_ICMS;
    std::optional<QVariant> POBS;
    std::optional<QVariant> PFLAG;
    std::optional<QVariant> PBC_ICMS;
    std::optional<QVariant> PMODELO;
    std::optional<QVariant> PSERIE;
    std::optional<QVariant> PEMITENTE;
    std::optional<QVariant> PVLR_TOT_IPI;
    std::optional<QVariant> PVLR_TOT_PRODUTOS;
    std::optional<QVariant> PCOD_FIL_DEST;
    std::optional<QVariant> PESPECIE;
    std::optional<QVariant> PST_BASE_ICMS;
    std::optional<QVariant> PST_VR_ICMS;
    std::optional<QVariant> PST_ICMS_ANTECIP;
    std::optional<QVariant> PVR_LV_CONTABIL;
    std::optional<QVariant> PVR_LV_BASE_CALC_ICMS;
    std::optional<QVariant> PVR_LV_OUTRAS;
    std::optional<QVariant> PVR_LV_ISENTAS;
    std::optional<QVariant> PVR_LV_ICMS;
    std::optional<QVariant> PESTOQUE_NF;
    std::optional<QVariant> PNF_USOCONSUMO;
    std::optional<QVariant> PCHAVE_FISCAL_ELETRONICA;
    std::optional<QVariant> PNOME_ARQ_XML_NFE_ENTRADA;
    std::optional<QVariant> PUSUARIO_INC;
    std::optional<QVariant> PUSUARIO_ALT;
    std::optional<QVariant> PDATA_INC;
    std::optional<QVariant> PDATA_ALT;
    std::optional<QVariant> PCOD_LANC_ORIG;
    std::optional<QVariant> PVR_PIS;
    std::optional<QVariant> PVR_COFINS;
    std::optional<QVariant> PVR_FRETE;
    std::optional<QVariant> PVR_SEGURO;
    std::optional<QVariant> PVR_DESP_ACESSORIAS;
    std::optional<QVariant> PVR_DESCONTO;
    std::optional<QVariant> PTIPO_MOVTO_DEVOL;
    std::optional<QVariant> PNF_COMPLEMENTAR;
    std::optional<QVariant> PLANC_COMPLEMENTO;
    std::optional<QVariant> PINTEGRADO_STORE;
    std::optional<QVariant> PINTEGRA_STORE;
    std::optional<QVariant> PCHAVE_FISCAL_ELETRONICA_REF;
    std::optional<QVariant> PCOD_BARRAS;
    std::optional<QVariant> PVLR_TOT_FCP_ST;
    std::optional<QVariant> PVLR_TOT_FCP;
    std::optional<QVariant> PTIPO_CTE;
    std::optional<QVariant> PTIPO_FRETE;
    std::optional<QVariant> PIND_NAT_FRT;
    std::optional<QVariant> PCOD_MUN_ORIG;
    std::optional<QVariant> PCOD_MUN_DEST;
};
void SP_ERP_UPDATE_CE_MOVIM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_Args &args);

struct SP_ERP_INSERT_CE_MOVIM_ITEM_Args {
    QVariant PCOD_EMP;
    QVariant PLANC;
    QVariant PITEM;
    QVariant PPRODUTO;
    QVariant PQTD;
    QVariant PVRUNIT;
    QVariant PDT_VAL;
    QVariant PSALDO;
    QVariant PFLAG;
    QVariant PVR_VENDA;
    QVariant PVR_VENDA_ORIG;
    QVariant PCOD_FIL_PEDVDA;
    QVariant PCOD_PEDVDA;
    QVariant PITEM_PEDVDA;
    QVariant PICMS;
    QVariant PRED_BASE_ICMS;
    QVariant PPERC_IPI;
    QVariant PVLR_IPI;
    QVariant PCOD_FIL_EST_FISICO;
    QVariant PST_PERC_MVA;
    QVariant PST_ALIQ_ICMS_INTERNA;
    QVariant PCFOP_NFE;
    QVariant PCST;
    QVariant PST_RED_BC_OPER_PROP;
    QVariant PVR_LV_CONTABIL;
    QVariant PVR_LV_BASE_CALC_ICMS;
    QVariant PVR_LV_OUTRAS;
    QVariant PVR_LV_ISENTAS;
    QVariant PVR_LV_ICMS;
    QVariant PVR_TOTAL;
    QVariant PDT_PRECIFICACAO;
    QVariant PUSUARIO_PRECIFICACAO;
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
    QVariant PCST_ICMS_ENFDECLARANTE;
    QVariant PCST_IPI_ENFDECLARANTE;
    QVariant PVLR_PAUTA_IPI;
    QVariant PVLR_UNIT_TRIB;
    QVariant PUNID_TRIB;
    QVariant PFATOR_QTD_TRIB;
    QVariant PQTD_TRIB;
    QVariant PCOD_CONTA_CONTABIL;
    QVariant PVLR_BC_FCP_ST;
    QVariant PPERC_FCP_ST;
    QVariant PVLR_FCP_ST;
    QVariant PVLR_BC_FCP;
    QVariant PPERC_FCP;
    QVariant PVLR_FCP;
    QVariant PVR_ICMS_ORIGINAL;
};
void SP_ERP_INSERT_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_INSERT_CE_MOVIM_ITEM_Args &args);

struct SP_ERP_UPDATE_CE_MOVIM_ITEM_Args {
    std::optional<QVariant> PCOD_EMP;
    std::optional<QVariant> PLANC;
    std::optional<QVariant> PITEM;
    std::optional<QVariant> PPRODUTO;
    std::optional<QVariant> PQTD;
    std::optional<QVariant> PVRUNIT;
    std::optional<QVariant> PDT_VAL;
    std::optional<QVariant> PSALDO;
    std::optional<QVariant> PFLAG;
    std::optional<QVariant> PVR_VENDA;
    std::optional<QVariant> PVR_VENDA_ORIG;
    std::optional<QVariant> PCOD_FIL_PEDVDA;
    std::optional<QVariant> PCOD_PEDVDA;
    std::optional<QVariant> PITEM_PEDVDA;
    std::optional<QVariant> PICMS;
    std::optional<QVariant> PRED_BASE_ICMS;
    std::optional<QVariant> PPERC_IPI;
    std::optional<QVariant> PVLR_IPI;
    std::optional<QVariant> PCOD_FIL_EST_FISICO;
    std::optional<QVariant> PST_PERC_MVA;
    std::optional<QVariant> PST_ALIQ_ICMS_INTERNA;
    std::optional<QVariant> PCFOP_NFE;
    std::optional<QVariant> PCST;
    std::optional<QVariant> PST_RED_BC_OPER_PROP;
    std::optional<QVariant> PVR_LV_CONTABIL;
    std::optional<QVariant> PVR_LV_BASE_CALC_ICMS;
    std::optional<QVariant> PVR_LV_OUTRAS;
    std::optional<QVariant> PVR_LV_ISENTAS;
    std::optional<QVariant> PVR_LV_ICMS;
    std::optional<QVariant> PVR_TOTAL;
    std::optional<QVariant> PDT_PRECIFICACAO;
    std::optional<QVariant> PUSUARIO_PRECIFICACAO;
    std::optional<QVariant> PCST_PIS;
    std::optional<QVariant> PCST_COFINS;
    std::optional<QVariant> PALIQ_PIS;
    std::optional<QVariant> PALIQ_COFINS;
    std::optional<QVariant> PVR_PIS;
    std::optional<QVariant> PVR_COFINS;
    std::optional<QVariant> PORIG_MERC;
    std::optional<QVariant> PBC_ICMS_ST;
    std::optional<QVariant> PVR_ICMS_ST;
    std::optional<QVariant> PBC_IPI;
    std::optional<QVariant> PCST_IPI;
    std::optional<QVariant> PCOD_ENQUAD_IPI;
    std::optional<QVariant> PBC_PIS;
    std::optional<QVariant> PBC_COFINS;
    std::optional<QVariant> PVR_FRETE;
    std::optional<QVariant> PVR_SEGURO;
    std::optional<QVariant> PVR_DESCONTO;
    std::optional<QVariant> PVR_DESPACESS;
    std::optional<QVariant> PQTD_ORIG;
    std::optional<QVariant> PVRUNIT_ORIG;
    std::optional<QVariant> PUNID_ORIG;
    std::optional<QVariant> PCST_ICMS_ENFDECLARANTE;
    std::optional<QVariant> PCST_IPI_ENFDECLARANTE;
    std::optional<QVariant> PVLR_PAUTA_IPI;
    std::optional<QVariant> PVLR_UNIT_TRIB;
    std::optional<QVariant> PUNID_TRIB;
    std::optional<QVariant> PFATOR_QTD_TRIB;
    std::optional<QVariant> PQTD_TRIB;
    std::optional<QVariant> PCOD_CONTA_CONTABIL;
    std::optional<QVariant> PVLR_BC_FCP_ST;
    std::optional<QVariant> PPERC_FCP_ST;
    std::optional<QVariant> PVLR_FCP_ST;
    std::optional<QVariant> PVLR_BC_FCP;
    std::optional<QVariant> PPERC_FCP;
    std::optional<QVariant> PVLR_FCP;
    std::optional<QVariant> PVR_ICMS_ORIGINAL;
};
void SP_ERP_UPDATE_CE_MOVIM_ITEM(db::Database &db, const SP_ERP_UPDATE_CE_MOVIM_ITEM_Args &args);

// The writers' columns, in their parameters' order.
const QStringList &ColunasCabecalhoEntrada();
const QStringList &ColunasItemEntrada();

// The writers' arguments from a record of the movement as the windows keep it (column name to
// value): what the record does not hold is null, or not given to an alteration. A name that is
// no column of the writer is refused.
SP_ERP_INSERT_CE_MOVIM_Args ArgumentosCabecalhoEntrada(const QVariantMap &colunas);
SP_ERP_UPDATE_CE_MOVIM_Args ArgumentosAlteracaoCabecalhoEntrada(const QVariantMap &colunas);
SP_ERP_INSERT_CE_MOVIM_ITEM_Args ArgumentosItemEntrada(const QVariantMap &colunas);
SP_ERP_UPDATE_CE_MOVIM_ITEM_Args ArgumentosAlteracaoItemEntrada(const QVariantMap &colunas);

// The balance a stock entry moves, as MovimentaEstoque's tipoBaixa: empty for none (goods for
// own use, or a CFOP whose MOV_ESTOQUE is 'N'), "1" the fiscal balance alone (ESTOQUE_NF 'S'),
// "2" both for an entry in the fiscal book (FISCAL 'S'), else "0" the physical balance.
QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal);

} // namespace tarvo::stock
