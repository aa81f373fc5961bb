#pragma once

// Undoing the invoices that carry NF-e numbers voided at the authority: the pending list (the
// company's invoices whose branch, series and number fall in a confirmed range), and the run
// that reverses each one in its own transaction through the cancellation's reversal
// (ProcessaCancelamentoNF), archives it in NF_LANC_INU and NF_LANC_ITEM_INU and deletes it with
// its dependents. Every question is asked before the first transaction; the reversal's
// messages come back with the result, for the window to show once the run is over.

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TdmNFe;
class TUdm_CancelamentoNFe;

// The window's list (SELEC, the invoice's columns and the range's INUT_ columns), by branch,
// series and number.
db::RowSet ConsultaPendentesInutilizacao(db::Database &db, int empresa);

struct ResultadoInutilizacaoERP {
    QString inutilizadas; // "NFe … Série … Filial …\r" per voided invoice
    QString alertas;
    QString erros;
    // 1 when the last invoice handled was refused or failed.
    int recusa = 0;
    // The reversals' messages (a stop, the notices, "… estornada para inutilização."), in
    // order, shown before the summary.
    QStringList mensagens;
    // The summary box's text: voided, then alerts, then errors, each with its heading.
    QString resumo() const;
};

// The window's answer to a question of the run (true Yes), asked before the first transaction.
using ConfirmaInutilizacaoERP = std::function<bool(const QString &pergunta)>;

// actInutilizarExecute's per-invoice steps over the list. Throws Error when the user lacks the
// right. The caller asks the run's confirmation and shows the summary; `confirma` asks, for
// each invoice with boletos, whether they may be cancelled.
ResultadoInutilizacaoERP InutilizaNFsPendentes(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                               const db::RowSet &pendentes,
                                               const ConfirmaInutilizacaoERP &confirma);

// The invoice PCOD_LANC's header archived in NF_LANC_INU (a repeated run replaces its copy).
void SP_ERP_INUTILIZA_NFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);
// Its items archived in NF_LANC_ITEM_INU (PNF, the invoice's number, is not read).
void SP_ERP_INUTILIZA_ITEM_NFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                               int PNF);
// The invoice deleted with its dependents.
void SP_ERP_APAGA_NFE_INUTILIZADA(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);

} // namespace tarvo::nfe
