#pragma once

// Scheduled releases of prices and data to the on-line registers of a branch
// (PV_PDV_CONTROLE_INTEGRACAO_API, read by the registers' integration): recording a release,
// cancelling a future one, and the log of both.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct PRC_INSERE_INTEGRACAO_PDV_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDateTime PDATAHORAVALIDO;
    int PCOD_USER = 0;
    QString PACAO;                       // "I" insert, "C" cancel
    std::optional<int> PCOD_INTEGRACAO; // the release to cancel
};
struct PRC_INSERE_INTEGRACAO_PDV_Result {
    int RETORNO = 0; // 1 on success
    QString MENSAGEM_RETORNO;
    int COD_INTEGRACAO = 0; // the release inserted, or the cancellation's log row
};
// One insert, or one cancel of a release that is not cancelled yet (the release row locked;
// the cancellation logged on the release's own branch). Runs in the caller's transaction.
PRC_INSERE_INTEGRACAO_PDV_Result PRC_INSERE_INTEGRACAO_PDV(db::Database &db,
                                                           const PRC_INSERE_INTEGRACAO_PDV_Args &a);

struct PRC_INTEGRACAO_PDV_LOGS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;  // 0: every branch
    int PCOD_USER = 0; // 0: every user
    QDateTime PDATADE;
    QDateTime PDATAATE;
    QString PACAO; // empty: both, "I" inclusions, "C" cancellations
};
// COD_INTEGRACAO, COD_DIV, ACAO ("INCLUSÃO", "CANCELAMENTO"), COD_USER, APELIDO, DATA,
// DT_VALIDOAPARTIRDE, STATUS ("CANCELADO" or "ATIVO"), by COD_INTEGRACAO.
db::RowSet PRC_INTEGRACAO_PDV_LOGS(db::Database &db, const PRC_INTEGRACAO_PDV_LOGS_Args &a);

struct LiberacaoPrecosPdv {
    int empresa = 0;
    int filial = 0;
    int usuario = 0; // TUSUARIOS.COD_USER
    QDateTime validoAPartirDe;
    bool instantaneo = false;
};

struct ResultadoLiberacaoPdv {
    QString recusa;           // kind I: nothing written
    QString erro;             // the routine's refusal, kind E: nothing written
    bool perguntaSubstituir = false; // a release is pending: ask, then call again
    QString sucesso;          // "Agendamento realizado com sucesso"
};

// "Gravar": refuses a past moment (unless instant); with a release pending asks first, and
// with `substituiPendente` cancels it and records the new one; then cancels every release in
// force but the newest. All of it in one transaction, the branch's row locked first so two
// workstations releasing one branch leave one pending release.
ResultadoLiberacaoPdv GravaLiberacaoPrecosPdv(db::Database &db, const LiberacaoPrecosPdv &l,
                                              bool substituiPendente);

// The log window's "Cancelar Integração" for a row of the log: refused for a cancelled or
// running release; empty on success.
struct ResultadoCancelamentoPdv {
    QString recusa; // kind I
    QString erro;   // kind E
    QString sucesso;
};
ResultadoCancelamentoPdv CancelaLiberacaoPrecosPdv(db::Database &db, int empresa,
                                                   int codIntegracao, int usuario);

} // namespace tarvo::retail
