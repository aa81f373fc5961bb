#pragma once

// The tax situation of a product under a fiscal treatment: SP_ERP_GETSITUACAOTRIBPORPRODUTO and
// how its answer is copied into an invoice item or a sales-order item tax record, with the
// incentive decree that may change it.
//
// The rule the procedure follows (the same rows the tax calculator reads):
// - the tax line is the CE_PRODUTOS_TRIB row of company, product, CFOP and UF (both trimmed);
//   with none every output comes back null;
// - the CST (PSIT_TRIB) is the product's ORIG_MERC ("0" when empty) followed by TRIB_ICMS of
//   the line's fiscal text (CE_FISCAL by COD_FISCAL), null when the text has none; PCFOP_AUX
//   is that text's CFOP_AUX;
// - the rates, list values, tax unit and factor are the line's own columns (PTIPO_CALC_BASE_ST
//   its TIPO_CALCULO);
// - a sale outside the branch's state (TDIVISAO.UF of PCOD_FIL against PESTADO) keeps its
//   base reduction only when PRED_BC_ICMS_FE is 'S'; otherwise PRED_BC_ICMS is 0;
// - with a decree in PINCENTIVO_FISCAL, the active NF_INCENTIVO_FISCAL_PROD row of branch,
//   product and treatment whose law (NF_LEIS_FISCAIS) has that DECRETO gives PCOD_LEI and
//   replaces, where it holds a value, the fiscal text (and so the CST and CFOP_AUX), the ICMS
//   rate and reduction, the ST rate and reduction and the MVA;
// - the `_ORIG` outputs are the values without the law (the applied ones when none applies).
// PEPP_ME and PTIPO_CLI are accepted as the callers pass them; the decree already carries
// what the customer's regime changes.

#include "invoicing/invoice_draft.h"

#include "framework/db/row_set.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::invoicing {

// The decree whose law line an invoice item gets.
inline const QString kDecretoMG46728 = QStringLiteral("46.728");

// Whether a sale from the branch into `state` keeps the tax line's ICMS base reduction: inside
// the branch's state (TDIVISAO.UF) always, outside it (a branch without a state counts as
// outside) only when the treatment's RED_BAS_CALC_FE is 'S'. The tax calculator reads the line
// by the same rule.
bool MantemReducaoBaseIcms(db::Database &db, int company, int branch, const QString &state,
                           const QString &redBcIcmsFe);

struct SP_ERP_GETSITUACAOTRIBPORPRODUTO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCFOP;
    int PCOD_PROD = 0;
    QString PESTADO;
    QString PRED_BC_ICMS_FE;
    QString PEPP_ME;
    QString PTIPO_CLI;
    int PCOD_TRAT_FISC = 0;
    QString PINCENTIVO_FISCAL;
};
// Every output is null without a tax line; the `_ORIG` ones are the values without the law.
struct SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result {
    std::optional<QString> PSIT_TRIB;
    std::optional<QString> PMOD_BC_ICMS;
    std::optional<QString> PMOD_BC_ICMS_ST;
    std::optional<QString> PCFOP_AUX;
    std::optional<QString> PCFOP_AUX_ORIG;
    std::optional<QString> PSIT_TRIB_ORIG;
    std::optional<QString> PUNID_TRIB;
    std::optional<QString> PPROCODBAR_TRIB;
    std::optional<QString> PTIPO_CALC_BASE_ST;
    std::optional<int> PCOD_FISCAL;
    std::optional<int> PCOD_LEI;
    std::optional<int> PCOD_FISCAL_ORIG;
    std::optional<int> PMOTIVO_DESONERACAO;
    std::optional<double> PALIQ_ICMS;
    std::optional<double> PRED_BC_ICMS;
    std::optional<double> PPERC_DIFER_ICMS;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    std::optional<double> PST_RED_BC_ICMS_INTERNA;
    std::optional<double> PALIQ_ICMS_ORIG;
    std::optional<double> PRED_BC_ICMS_ORIG;
    std::optional<double> PALIQ_MVA_ORIG;
    std::optional<double> PALIQ_ICMS_ST_ORIG;
    std::optional<double> PRED_BC_ICMS_ST_ORIG;
    std::optional<double> PVLR_PAUTA_ICMS_INTERNA;
    std::optional<double> PVLR_PAUTA_ICMS_ST;
    std::optional<double> PFATOR_QTD_TRIB;
    std::optional<double> PPERC_FCP;
    std::optional<double> PALIQ_ICMS_EFETIVO;
    std::optional<double> PRED_BC_ICMS_EFETIVO;
    std::optional<double> PCARGA_MEDIA_ST;
    std::optional<double> PALIQ_ICMS_DESONERADO;
};
SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
SP_ERP_GETSITUACAOTRIBPORPRODUTO(db::Database &db, const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Args &a);

// A received item's view of the same line (company, CFOP, product and state): all null without
// a line; the base reduction is kept outside the branch's state, PCST is the exit's PSIT_TRIB,
// PRED_BC_ICMS_PROD its PRED_BC_ICMS_ORIG and PALIQ_FCP the line's PERC_FCP.
struct SP_ERP_GETSITFISCENTRPROD_Result {
    std::optional<double> PRED_BC_ICMS;
    std::optional<double> PICMS;
    std::optional<double> PST_PERC_MVA;
    std::optional<double> PST_ALIQ_ICMS_INTERNA;
    std::optional<double> PRED_BC_ICMS_PROD;
    std::optional<double> PALIQ_FCP;
    std::optional<QString> PCFOP_AUX;
    std::optional<QString> PCST;
};
SP_ERP_GETSITFISCENTRPROD_Result SP_ERP_GETSITFISCENTRPROD(db::Database &db, int PCOD_EMP,
                                                           const QString &PCFOP, int PCOD_PROD,
                                                           const QString &PESTADO);

// The tax line's COD_CONTA_CONTABIL as CONTA_CONTABIL: one row, none when the line has no
// account.
db::RowSet PRC_ERP_RETORNA_CONTA_CONTABIL(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                          const QString &PCFOP, const QString &PUF);

// SP_ERP_GETSITUACAOTRIBPORPRODUTO for an item (the CFOP as its digits). counterpartKind: "C"
// customer, "F" supplier.
SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
ExecutaSitTribPorProduto(db::Database &db, int company, int cfop, int product, int branch,
                         int treatment, const QString &state, const QString &redBcIcmsFe,
                         const QString &eppMe, const QString &decree,
                         const QString &counterpartKind);

// The tax lines of a document's products under one CFOP and state, and the branch's state, read
// before its items (one statement for the lines, a few hundred products at a time): the
// procedure's work for an item the set covers then runs on them, with no statement of its own.
struct LinhasSituacaoTributaria {
    int company = 0;
    int branch = 0;
    QString cfop;
    QString state;
    QString ufFilial; // the branch's state, read with the lines (none without them)
    QSet<int> produtos;                    // the products asked for
    QHash<int, QVariantList> linhas;       // each product's line, when it has one

    static LinhasSituacaoTributaria le(db::Database &db, int company, int branch, int cfop,
                                       const QString &state, const QList<int> &products);
    bool cobre(int company, int branch, int cfop, const QString &state, int product) const;
};

// The same as the procedure for an item `lines` covers, when no decree is given; otherwise it
// runs the procedure.
SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
ExecutaSitTribPorProduto(db::Database &db, const LinhasSituacaoTributaria &lines, int company,
                         int cfop, int product, int branch, int treatment, const QString &state,
                         const QString &redBcIcmsFe, const QString &eppMe, const QString &decree,
                         const QString &counterpartKind);

// SP_ERP_GETSITFISCENTRPROD for a received item: for an item `lines` covers (company, CFOP,
// state and product, any branch) the outputs come from the line already read, with no
// statement; otherwise the procedure runs.
SP_ERP_GETSITFISCENTRPROD_Result ExecutaSitFiscEntrProd(db::Database &db,
                                                        const LinhasSituacaoTributaria &lines,
                                                        int company, const QString &cfop,
                                                        int product, const QString &state);

// Copies the outputs into the current invoice item (in edit or insert state). For the decree
// "46.728" a law line of the item is appended to `itemLaws` and posted, keyed by `header`.
void AplicaSitTribItemNF(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r,
                         const db::Dataset &header, db::Dataset &item, db::Dataset &itemLaws,
                         const QString &decree);

// The same into an invoice draft's item; the law line becomes the item's `lei` (keyed by the
// draft when it is written).
void AplicaSitTribItemNF(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r, ItemRascunhoNf &item,
                         const QString &decree);
// Copies the outputs into the current sales-order item tax record (in edit or insert state).
void AplicaSitTribItemPedido(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r,
                             db::Dataset &itemTax);
// The same into a plain tax record: a column the copy leaves alone is not set.
void AplicaSitTribItemPedido(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r, RegistroNf &itemTax);

// How the CFOP of an item stands against its document's CFOP. The first digit says where the
// goods go (exits 5 inside the state, 6 to another state, 7 abroad; entries 1, 2, 3 the same way)
// and the authority refuses an item whose digit differs from its document's. An internal code in
// an interstate document, or the reverse, in the same direction (5 and 6, 1 and 2) has a twin
// with the same last three digits (5405 and 6405); foreign operations and a change of direction
// have none. An empty item CFOP (the item goes out under the document's) and a code that is not
// four digits are left to the document.
struct CFOPItemDestino {
    enum Situacao { Corresponde, TemGemeo, Diverge };
    Situacao situacao = Corresponde;
    QString gemeo; // the twin code, with TemGemeo
};
CFOPItemDestino ComparaCFOPItemDestino(const QString &documentCfop, const QString &itemCfop);

// "O CFOP %1 do item %2 não corresponde ao destino da nota fiscal (CFOP %3)."
QString MensagemCFOPItemDestino(const QString &itemCfop, const QString &item,
                                const QString &documentCfop);

// The CFOP the item carries in a document of `documentCfop`: its own when it agrees (or is
// empty), its twin when the company's TCFO has that code; otherwise throws tarvo::Error with
// MensagemCFOPItemDestino. `item` names the item in the message.
QString CFOPItemNoDestino(db::Database &db, int company, const QString &documentCfop,
                          const QString &itemCfop, const QString &item);

// The decree of the customer's first active incentive law for branch, product and treatment:
// returned only when it is "46.728", the customer is in "MG" and EPP_ME is 'S'; else empty.
QString RetornaDecretoIncentivoFiscal(db::Database &db, int company, int branch, int treatment,
                                      int customer, int product);

// RetornaDecretoIncentivoFiscal for many products at once (one statement a few hundred products
// at a time): the products whose decree is not empty, with it.
QHash<int, QString> RetornaDecretosIncentivoFiscal(db::Database &db, int company, int branch,
                                                   int treatment, int customer,
                                                   const QList<int> &products);

} // namespace tarvo::invoicing
