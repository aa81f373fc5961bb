#pragma once

// The one sender of the mail the program sends in a user's name (orders to customers and to
// suppliers, a bank's homologation files), over TRyEmail: the account of TUSUARIOS, whose
// password stays sealed in the database and is opened only for the send. It lives here and not
// in framework/core because it reads and writes the user's row.

#include "framework/core/ry_email.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

struct ContaEmailUsuario {
    QString host, endereco, criptografia;
    int porta = 0;
    QString senhaGuardada; // as stored: sealed, or scrambled by an older version
    // Host, address and password filled.
    bool completa() const;
};

// The user's account; empty when there is no such user.
ContaEmailUsuario LeContaEmailUsuario(db::Database &db, int empresa, int usuario);

struct EmailDoUsuario {
    QString remetente, assunto, corpo;
    QString destinatarios; // separated by ","
    QString anexos;        // file paths separated by "|"
    int timeoutMs = 10000;
    bool prioridadeAlta = false;
};

// Opens the password for this send only (a value an older version scrambled is sealed and
// written back in its place, once), sends and wipes it. Throws Error when the password cannot
// be opened; a failed send comes back in `erro`, left empty when the mail went.
void EnviaEmailDoUsuario(db::Database &db, int empresa, int usuario, const ContaEmailUsuario &conta,
                         const EmailDoUsuario &email, QString &erro,
                         const EmailOptions &options = EmailOptions());

} // namespace tarvo::app
