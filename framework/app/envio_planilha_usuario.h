#pragma once

// The mailing of an analysis workbook from the current user's mail account (TUSUARIOS), the
// password opened from the secret store for the send only: the workbook is written first (an
// older one replaced), blank mail settings stop before any connection and leave it in its
// folder, as a failed send does; once sent it is deleted. Nothing here shows a message.

#include "framework/core/ry_email.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

struct EnvioPlanilha {
    QString destinatarios, assunto, mensagem;
    QString remetenteNome; // the company's trade name
};

struct ResultadoEnvioPlanilha {
    bool enviado = false;
    bool fechaJanela = false;
    QString mensagem, tipo; // to show, "I" or "E"
    QString status;         // the status bar afterwards; empty leaves it
};

// `escreve` writes the workbook at `file` and throws on failure.
ResultadoEnvioPlanilha EnviaPlanilhaDoUsuario(db::Database &db, int company, int user,
                                              const EnvioPlanilha &envio, const QString &file,
                                              const std::function<void(const QString &)> &escreve,
                                              const EmailOptions &options = EmailOptions());

} // namespace tarvo::app
