#pragma once

// The login's check of a user's password against the hash TUSUARIOS keeps (a salted slow hash,
// framework/core/password_hash.h).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// True when the password, exactly as typed, matches the stored hash of the company's active
// user. A hash made with an older cost is renewed then with the password just checked.
bool ConfereSenhaAcesso(db::Database &db, int company, int user, const QString &password);

} // namespace tarvo::shell
