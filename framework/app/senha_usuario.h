#pragma once

// A user's sign-in password (TUSUARIOS.SENHA): one form of the typed text for every place that
// sets or checks it, so that the login and the windows that set a password can never disagree.
// The stored value is a salted slow hash (framework/core/password_hash.h).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// The form of a typed password that is hashed and compared: exactly as typed. Blanks and letter
// case are part of the password; nothing is trimmed or upper-cased.
QString FormaSenhaUsuario(const QString &digitada);

// A new TUSUARIOS.SENHA value for the typed password.
QString HashSenhaUsuario(const QString &digitada);

// Whether the typed password matches the stored TUSUARIOS.SENHA value; false for an empty or
// damaged stored value.
bool SenhaUsuarioConfere(const QString &guardada, const QString &digitada);

// The login's check: true when the typed password matches the stored hash of the company's
// active user. A hash made with an older cost is renewed then with the password just checked.
bool ConfereSenhaAcesso(db::Database &db, int company, int user, const QString &password);

} // namespace tarvo::app
