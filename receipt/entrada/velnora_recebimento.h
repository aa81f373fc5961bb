#pragma once

// Posting received NF-e to the Velnora portal, for the branches with VELNORA_ATIVA "S". After a
// receipt is saved the clerk may post its document at once; a document not posted, or refused,
// is kept as a copy in the home folder's "XMLs_Entrada_Velnora" (the bytes read, unchanged) and
// recorded pending in NF_VELNORA (TIPO_OPER "0", INTEGRADO "N") under the current company; the
// incoming window offers the pending ones when it opens. The portal client of nfe_velnora.h
// does the posting; only it sees the credential, which never reaches a log. No failure stops
// the caller: each goes to a log file of "Logs_Velnora" and the flow goes on.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The progress of a posting: position, maximum and the step's text.
using ProgressoVelnora = std::function<void(int posicao, int maximo, const QString &texto)>;

// NFE_PARAMETROS of the branch has VELNORA_ATIVA "S".
bool VelnoraAtivaFilial(db::Database &db, int codDiv);

// The pending rows of received documents of the current company.
int ContaPendentesVelnora(db::Database &db);

// "Existe(m) N NFe(s) para envio."
QString TextoPendentesVelnora(int quantidade);

// Where the copy of a document waiting for a posting is kept (the key's digits only).
QString ArquivoCopiaVelnora(const QString &chave);

// Individual "Sim": posts the document (the bytes of the received file) for the branch and
// records it posted ("S"), or pending ("N") with a copy when the portal did not take it.
void EnviaDocumentoVelnora(db::Database &db, int codDiv, const QByteArray &xml,
                           const ProgressoVelnora &progresso = {});

// Individual "Não": the copy and a pending row.
void GuardaDocumentoVelnora(db::Database &db, int codDiv, const QByteArray &xml);

// Pending "Sim": posts the company's pending rows in the order recorded. Each row is claimed
// under a row lock, so that two workstations post it once; a row the other took meanwhile is
// skipped, and so is one whose branch has the portal off or whose copy cannot be read.
struct ResultadoPendentesVelnora {
    int lidos = 0;
    int enviados = 0;
};
ResultadoPendentesVelnora EnviaPendentesVelnora(db::Database &db,
                                                const ProgressoVelnora &progresso = {});

// A failure around the posting that concerns no document, to the portal's log.
void RegistraFalhaVelnora(const QString &mensagem);

} // namespace tarvo::receipt
