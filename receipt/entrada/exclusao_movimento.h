#pragma once

// "Excluir" of a keyed stock movement (TF_movim_est) without a window: the gates the window
// runs before its question, and the deletion in one transaction that undoes what the save
// wrote: the transfer copy not yet taken in, the incoming NF-e rows of the document, the
// allowance statement of returned orders, the stock of every item (by the save's stock table),
// the payable title or the sales-return credit and reversal order, the header with its
// observations and items, and the batches with validity. The header, the titles, the transfer
// copy and the batches are locked first and checked again, so a settlement, an alteration or a
// take-over on another workstation either waits for the deletion or refuses it. The first
// failing step rolls everything back and writes the save's failure log; refusals come back to
// be shown after the rollback.

#include "receipt/entrada/movimento_entrada.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The gates before the question, in their order: the closed average-cost month, a movement of
// the ready-delivery van ("PE"), a paid payable instalment (supplier), a receivable instalment
// with a boleto or paid (customer return "GERADO ESTORNO DE VENDA N.º"). Nothing when it may go
// on.
std::optional<RecusaAlteracao> VerificaExclusaoMovimento(db::Database &db,
                                                         const MovimentoAlteracao &m);

// The text of gate 7, after the question.
QString TextoMovimentoIntegrado();

struct MovimentoExclusao {
    int empresa = 0;
    int usuario = 0;
    QString apelido;
    QString nomeUsuario; // written into the failure log
    int lanc = 0;
    QDateTime dataAltCarregada; // DATA_ALT the window loaded
};

struct ResultadoExclusaoMovimento {
    bool excluido = false;
    QString mensagem;   // a refusal or the failed step's message
    QString tipo;       // "I" or "E"
    QString arquivoLog; // the failure log, empty for a refusal
};

ResultadoExclusaoMovimento ExcluiMovimentoEntrada(db::Database &db, const MovimentoExclusao &m);

} // namespace tarvo::receipt
