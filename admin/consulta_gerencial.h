#pragma once

// The administrator's query console: one statement at a time, read-only for everyone (one
// SELECT through db::runStoredSelect, a read-only transaction, a time limit and a row limit),
// every run the server saw written to the console log; the list of the database's objects from
// the declared schema.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

inline constexpr int kLimiteLinhasConsulta = 10000;
inline constexpr int kTempoLimiteConsulta = 180; // seconds

// The statement of a run: the selection, trimmed, when it is not blank; else the whole text
// as it stands.
QString ComandoDaExecucao(const QString &texto, const QString &selecao);

// PRC_ERP_INSERE_LOG_RYQUERY: one row into TLOG_RYQUERY for the company and user, at the server's
// time, with the statement as run and this computer's and system user's names. Throws DbError.
struct LogConsulta {
    int PCOD_EMP = 0;
    int PCOD_USER = 0;
    QDateTime PDT_HR_EXEC;
    QString PCOMANDO;
    QString PESTACAO;
    QString PUSUARIO_WIN;
};
void PRC_ERP_INSERE_LOG_RYQUERY(db::Database &db, const LogConsulta &log);

struct ExecucaoConsulta {
    enum class Estado { Recusada, Executada, Erro };
    Estado estado = Estado::Recusada;
    db::RowSet linhas;
    // Recusada: the message to show (kind "I"); Erro: the server's message.
    QString mensagem;
    // Set when the run stood but its log row could not be written (kind "E").
    QString erroLog;
    bool limiteAtingido = false; // more rows than kLimiteLinhasConsulta
};

// Who runs it and from where.
struct OrigemConsulta {
    int empresa = 0;
    int usuario = 0;
    QString nomeUsuario; // TUSUARIOS.NOME, for the refusal
    QString estacao;
    QString usuarioSistema;
};

// Runs `comando` read-only. Throws Error "Esta operação é permitida somente ao administrador do
// sistema." for a user without the administrator right. Anything but one SELECT is refused
// (nothing run, nothing logged); a statement the server refuses comes back as Erro and is
// logged like one that ran.
ExecucaoConsulta ExecutaConsultaGerencial(db::Database &db, const OrigemConsulta &origem,
                                          const QString &comando);

// The refusal of a statement that is not one SELECT.
QString mensagemComandoRecusado(const QString &nomeUsuario);

// The declared tables and views: NAME, OBJECT_TYPE ("VIEW" or "USER_TABLE"), views first and
// each kind by name.
db::RowSet ObjetosDoBanco();

} // namespace tarvo::admin
