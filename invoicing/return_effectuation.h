#pragma once

// The return page's Next over the draft: the checks before anything is written, then the whole
// return in one transaction (EfetivaDevolucao): the invoice header numbered by the branch's
// locked counter, its items with the destination state's share, the exit book's values, the
// delivery address, the references to the documents returned, the financial entries, the
// stock and the allowance reversal. All or nothing: a failure rolls every row back, leaves a
// log in the home folder's "Logs_NF_Devolucao" and hands the messages back for the window to
// show after the rollback. Nothing here asks or shows anything.

#include "invoicing/return_draft.h"
#include "invoicing/return_page.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// What the return page's checks answer. `aviso` stops the page with a message; `mostraPainel`
// stops it silently with the financial panel shown (supplier returns, first Next); `focoHora`
// puts the focus on the exit time.
struct ConferenciaDevolucao {
    std::optional<AvisoDevolucao> aviso;
    bool mostraPainel = false;
    bool focoHora = false;
    bool ok() const { return !aviso && !mostraPainel; }
};

// The checks before the confirmation question, in the page's order, and the treatment's moves
// (ValidaTratFiscal) with the simplified regime's credit and the CSOSN mark.
// `painelExibido` is the wizard's PainelFinanceiroExibido and `painelVisivel` whether the
// panel is on the screen now. `hoje` is the date the exit date may not precede.
ConferenciaDevolucao ConfereDevolucao(db::Database &db, int company, DevolucaoRascunho &draft,
                                      bool &painelExibido, bool painelVisivel, const QDate &hoje);

// The refusal after the question: a CSOSN left on a normal-regime return.
std::optional<AvisoDevolucao> ConfereCSOSNDevolucao(const DevolucaoRascunho &draft);

// The return just written.
struct DevolucaoEfetivada {
    bool ok = false;
    int codLanc = 0, filial = 0, nf = 0;
    QString serie;
    int pedido = 0; // the return order's number, 0 when none was drawn
    // Messages to show (kind "E" unless a refusal says "I"), in order, after the rollback.
    QList<AvisoDevolucao> mensagens;
    QString log; // the log file written for a failure
};

// The whole write. `usuario` is the clerk's code (TUSUARIOS).
DevolucaoEfetivada EfetivaDevolucao(db::Database &db, int company, int usuario,
                                    DevolucaoRascunho &draft);

// The financial step (InjetaFinanceiro) inside the effectuation's transaction; returns the
// return order's number (0 when none). Throws on failure.
int InjetaFinanceiro(db::Database &db, int company, int usuario, const DevolucaoRascunho &draft,
                     int codLanc, int filial);

// The chosen items' accounting accounts by their index, read before the transaction (the
// reader may show a message).
QHash<int, QString> ContasContabeisDevolucao(db::Database &db, int company,
                                             const DevolucaoRascunho &draft);

// The items step (InjetaLancItem) with the destination state's share of issued invoices.
void InjetaLancItem(db::Database &db, int company, const DevolucaoRascunho &draft,
                    const QHash<int, QString> &contas, int codLanc, int filial);

// The documents the return's steps read, by field: the chosen documents in order.
QList<const DocumentoDevolucao *> DocumentosDevolucao(const DevolucaoRascunho &draft);

// The return's own routines. The two writers insert one row each, leaving out the fields not
// given (nullopt, null text or date-time), which take their columns' defaults.
struct PRC_ERP_INSERE_CR_TITULO_Args {
    int PCOD_EMP = 0;
    int PTITULO = 0;
    QString PTIPO;
    std::optional<int> PCOD_DIV;
    std::optional<int> PCOD_CLI;
    QDateTime PDATA;
    std::optional<double> PVALOR;
    std::optional<int> PCOD_PAGTO;
    QString PSITUACAO;
    QString PSERIE;
    QString PUSUARIO_INC;
    QDateTime PDT_INC;
    QString POPERACAO;
    std::optional<int> PCOD_VEND;
    QString PBOLETO;
    QString POBS;
};
// One CR_TITULO row.
void PRC_ERP_INSERE_CR_TITULO(db::Database &db, const PRC_ERP_INSERE_CR_TITULO_Args &args);

struct PRC_ERP_INSERE_CR_PARCELAS_Args {
    int PCOD_EMP = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PPARCELA = 0;
    std::optional<double> PVR_PAR;
    QDateTime PDT_VECTO;
    QString PSITUACAO;
    QDateTime PDT_VECTO_ORIG;
    QString PSERIE;
    std::optional<int> PCOD_DIV;
};
// One CR_PARCELAS row.
void PRC_ERP_INSERE_CR_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CR_PARCELAS_Args &args);

struct SP_ERP_VER_FORNTCLIENTES_Result {
    int returnValue = 0; // the customer's code
};
// The supplier's customer: the company's customer of the supplier's CNPJ, else one created from
// the supplier's record (by PUSUARIO) with a delivery and a billing address. Raises when the
// supplier does not exist.
SP_ERP_VER_FORNTCLIENTES_Result SP_ERP_VER_FORNTCLIENTES(db::Database &db, int PCOD_EMP,
                                                         int PCOD_FORN, const QString &PUSUARIO);

// The return's allowance reversal: the return order's postings withdrawn, as a sales return
// withdraws them; nothing when PCOD_PED names no order.
void SP_ERP_EXCVBEXTRATO_NF_DEVOLUCAO(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED);

} // namespace tarvo::invoicing
