#pragma once

// A handheld may send an order twice. For a ready-delivery handheld the earlier copy (every part
// of it, when the posting split it) is undone so that the new copy replaces it, unless it has
// moved on too far; an open order of the same day is written to a deletion log before the
// posting removes it; and after an order is posted the user is warned by mail of possible
// duplicates. A re-send on another day is a new order: only the warning tells of it.

#include "framework/core/ry_email.h"
#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct PedidoReenviado {
    QString arquivo;      // the capture file, named in the refusal
    int empresa = 0;
    int filial = 0;       // the posting's current branch
    QString idPda;        // the handheld
    int codPedidoPda = 0; // the capture header's COD_PED
    QString usuario;      // the user's short name (APELIDO), for the stock history
};

struct ResultadoPedidoReenviado {
    // True: the order must not be captured; the posting rolls its part back, marks the run
    // (ErroNaCaptura) and goes on with the next order. Nothing was changed.
    bool recusado = false;
    // The refusal block for the log pane, every line of kind "E" (empty when not refused).
    QStringList linhasLog;
    // The sales orders undone (every earlier part), in order.
    QList<int> pedidosDesfeitos;
};

// Joins the posting's transaction (or runs in one of its own). Locks the handheld's PDAS_PDA
// row (which the posting holds already), then the earlier parts (PV_PEDIDO of the company,
// handheld and handheld order, every branch) and their instalments; refuses, checking every
// part, one in picking or in process ("S", "P": "… possui pedido para Separação/Processo!"),
// one with a paid instalment ("… possui parcela paga!", checked before the boleto) or one with
// an issued boleto ("… possui boleto emitido!"). Otherwise, for every part: its title with its
// instalments is deleted ("NF" of the invoice the order links to, under the invoice's number,
// or the order's when it has none; else "PD" of the order, series "0"), its items go back to
// the stock they left (AtualizaEstoqueProduto "E" on their COD_FIL_EST_FISICO, settlement "2"
// with an invoice, else "0", histories HistoricoEstornoProntaEntrega), its invoice is deleted
// with its items and book entries, and the order with its children (ExcluiPedidoCapturado).
ResultadoPedidoReenviado SubstituiPedidoReenviado(db::Database &db, const PedidoReenviado &p);

// Deletes the company's sales order with its items and the rows that hang on it (taxes, lots,
// volumes, kits, discounts, instalments, delivery address, status row); the audit trail stays.
// Joins the caller's transaction. The re-sent order's replacement and the posting's removal of
// a same-day copy both go through it.
void ExcluiPedidoCapturado(db::Database &db, int empresa, int pedido);

// The deletion log of an open order of the same day that the posting replaces:
// "<ORIGEM_ARQUIVO>/LogsDel/Log_Del<dd_mm_yy_hh_mm_ss>.txt" (the folder created when missing),
// written whole under a temporary name. `linhas` are the posting's duplicate query from the
// order to be removed on (columns ID_PDA, VR_PEDIDO, DT_CADASTRO_PDA, DT_SINCRONIZACAO_PDA,
// ITEM, COD_PROD, QTD, VR_TOTAL; the header from the first row). Returns the file's path;
// throws Error when it cannot be written, or for a stored folder of another system.
struct LogExclusao {
    QString origemArquivo; // PDAS_CONFIG.ORIGEM_ARQUIVO as stored
    QString usuario;       // the user's name
    int codPedidoCaptura = 0;
    int clienteCaptura = 0;
    db::RowSet linhas;
    QDateTime quando; // invalid: now
};
QString GravaLogExclusao(const LogExclusao &log);

// Possible duplicates of the order PCOD_PED just posted: the company's other orders of the same
// handheld and handheld order (any day), or of the same customer with the same value on the
// same day. Columns PD_ID_PDA, PDA_MODELO, PD_COD_PEDIDO_PDA, PD_COD_PED, PD_COD_CLI,
// CLI_NOME_FANTASIA, CLI_RAZAO_SOCIAL, PD_VR_PEDIDO, PD_SITUACAO, PD_DATA,
// PD_DT_CADASTRO_PDA, PD_DT_SINCRONIZACAO_PDA, PD_DT_CAPTURA_PDA; by order number.
struct PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES_Args {
    int PCOD_EMP = 0;
    QString PID_PDA;
    int PCOD_PEDIDO_PDA = 0;
    int PCOD_CLI = 0;
    int PCOD_PED = 0;
};
db::RowSet PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES(db::Database &db,
                                                const PRC_AFVC_CONS_POSSIVEIS_DUPLICIDADES_Args &a);

// Who runs the capture: the logged-in company and user (their e-mail account and preference
// for the customer's name are read from the user's row, the sender's name is the company's
// trade name).
struct UsuarioCaptura {
    int empresa = 0;
    int usuario = 0;
};

// Sends `corpo` with `assunto` to `destinatarios` from the user's own account
// (app::EnviaEmailDoUsuario), high priority, 10 s time-out. Returns the sender's failure text
// (empty when the mail went). Never call it with a transaction open.
QString EnviaEmailAviso(db::Database &db, const UsuarioCaptura &quem, const QString &corpo,
                        const QString &assunto, const QString &destinatarios,
                        const EmailOptions &opcoes = EmailOptions());

// The warning body of the possible duplicates of `novoPedido` (lines ended by "\r").
QString CorpoAvisoDuplicidade(int novoPedido, const db::RowSet &duplicidades,
                              int tipoExibicao);

// After the order's last part is committed: asks for its possible duplicates and, when there
// are any and the user has an e-mail address, mails them to the user ("AVISO - Possível
// duplicidade no pedido <order>"). A failed send is ignored; a database error reaches the
// caller. Returns whether a warning went.
struct VerificaDuplicidadeArgs {
    int novoPedido = 0;
    int codPedidoPda = 0;
    int cliente = 0;
    QString idPda;
};
bool VerificaDuplicidadePedido(db::Database &db, const UsuarioCaptura &quem,
                               const VerificaDuplicidadeArgs &args,
                               const EmailOptions &opcoes = EmailOptions());

} // namespace tarvo::salesforce
