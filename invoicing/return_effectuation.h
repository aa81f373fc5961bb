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

// Registers the return's own routines: SP_ERP_EXCVBEXTRATO_NF_DEVOLUCAO,
// SP_ERP_VER_FORNTCLIENTES, PRC_ERP_INSERE_CR_TITULO and PRC_ERP_INSERE_CR_PARCELAS.
void registerReturnEffectuationRoutines();

} // namespace tarvo::invoicing
