#pragma once

// The cancellation window's search and its run over the invoice found: the justification and
// closed-month checks, the financial check, the confirmation, the cancellation event at the
// authority when it is still to be sent, and the database reversal with the branch transfer's
// documents. The window reads its controls and calls these.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class LogCancelamentoNFe;
class TdmNFe;
class TUdm_CancelamentoNFe;
struct JanelaCancelamentoNFe;

// The current company's NF-e of the branch that may be cancelled or reversed (situation '5',
// '7' or '8', status '0', '1' or '2'), by number and series or by access key: at most one row
// with the columns of the window's grid and what the run needs (COD_LANC, COD_CLI, FLAG,
// DENEGADA_ESTORNO null read as "N", NFE_STATUS_RET_CANC null read as "0", NFE_TIPOEMISSAO…).
db::RowSet PesquisaNFeCancelamento(db::Database &db, int empresa, int filial, bool porChave,
                                   const QString &texto, const QString &serie);

// Why the found row cannot be taken ("NFe … já cancelada anteriormente!", "NFe … denegada já
// foi estornada!"); empty when it can.
QString RecusaNFeEncontrada(const db::RowSet &linha);

// Which control the window focuses after the run.
enum class FocoCancelamento { Nenhum, Justificativa, Pesquisa, BotaoPesquisa };

struct EntradaCancelamentoNFe {
    db::RowSet linha; // the search's row
    QString filial;   // the branch lookup's key
    QString nomeFilial;
    QString textoPesquisa; // as typed
    QString justificativa; // as typed, untrimmed
};

// actCancelarExecute. The recorded answer decides whether an event is sent: one in the
// cancelled set is not sent again, and the invoice is reversed whenever it is not yet recorded
// cancelled (FLAG 'C'), so that a reversal that stopped after the authority cancelled runs
// again. A stop inside the reversal throws db::AbortError, its message shown.
FocoCancelamento ExecutaCancelamentoNFe(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                        LogCancelamentoNFe &log,
                                        const EntradaCancelamentoNFe &entrada);

} // namespace tarvo::nfe
