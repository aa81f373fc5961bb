#pragma once

// The rules of the requisition authorisation without its window: the situation lists and their
// codes, the moves into and out of a target list (each written at once, from the expected status
// only), and the confirmation that writes the final status of the target list in one
// transaction, from the transitional status only, reporting the requisitions it skipped.

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The entries of "Situação Atual" (0 "Aguardando aprovação", 1 "Aprovada", 2 "Não aprovada")
// and of "Para situação de" (0 "Aprovada", 1 "Não aprovada", 2 "Cancelada").
int StatusSituacaoAtual(int situacaoAtual); // 0, 4, 3
int StatusTransitorio(int paraSituacao);    // 1, 2, 5
int StatusFinal(int paraSituacao);          // 4, 3, 6

// Empty when the pair may be used; else the refusal ("Aprovada" to "Aprovada", "Não aprovada"
// to "Não aprovada").
QString ValidaSituacoes(int situacaoAtual, int paraSituacao);

// What a move or a confirmation did: the requisitions written, those no longer in the status
// expected (moved meanwhile by another workstation), and those refused because a line is
// already in a quotation batch or a purchase order.
struct ResultadoAutorizacao {
    QList<int> gravadas;
    QList<int> ignoradas;
    QList<int> comItensEmAndamento;
    // The text that lists the skipped requisitions; empty when none was skipped.
    QString aviso() const;
};

// Down: each requisition at the current situation's status gets the target's transitional one.
// A requisition whose lines are already batched or ordered is not sent to refusal or
// cancellation. One transaction.
ResultadoAutorizacao MoveParaSituacao(db::Database &db, int empresa, const QList<int> &requisicoes,
                                      int situacaoAtual, int paraSituacao);
// Up: each requisition at the target's transitional status goes back to 0. One transaction.
ResultadoAutorizacao RetiraDaSituacao(db::Database &db, int empresa, const QList<int> &requisicoes,
                                      int paraSituacao);

// The reason's check: "Obrigatório informar o motivo!" or "Motivo deve ter 15 ou mais
// caracteres!"; empty when it passes.
QString ValidaMotivo(const QString &motivo);
// The reason as stored: trimmed, its first 80 characters, upper case.
QString MotivoGravado(const QString &motivo);

struct ConfirmacaoAutorizacao {
    int empresa = 0;
    int paraSituacao = 0;
    QString motivo;  // as typed; ignored for approval
    int codUser = 0; // the logged-in user, for the refusal and cancellation stamps
    QString usuario;
    int codAutorizador = 0; // the authoriser, for the approval stamp
    QString nomeAutorizador;
};

// The final status of every requisition of the target list, in one transaction: each update
// names the transitional status in its condition; approval stamps the authoriser and the server
// time, refusal and cancellation the user, the server time and the reason.
ResultadoAutorizacao AplicaSituacao(db::Database &db, const ConfirmacaoAutorizacao &confirmacao,
                                    const QList<int> &requisicoes);

} // namespace tarvo::purchasing
