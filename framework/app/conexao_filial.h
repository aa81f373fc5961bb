#pragma once

// The connection to a branch's own database (a branch that keeps its books apart), kept in its
// register row (TDIVISAO.BD_*). The settings are filled field by field, never joined into a
// connection text; the login and password stay sealed in the row and are opened only here.
// The engine is always the one of the connection the row is read from.

#include "framework/db/database.h"

#include <QString>

#include <optional>

namespace tarvo::app {

struct ValoresConexaoFilial {
    QString servidor; // "host" or "host:port"; on SQLite the database file
    QString base;     // the database's name (unused on SQLite)
    QString usuario;
    QString senha;
};

// The settings to open the branch's database with, on `db`'s engine; nothing when the branch
// has no server stored. A login or password an older version only scrambled is sealed and
// written back in its place (once). Throws Error when a sealed value cannot be opened here.
std::optional<db::ConnectionSettings> ConexaoDaFilial(db::Database &db, int empresa, int filial);

// Stores the branch's connection values, login and password sealed. Throws Error naming the
// field for a value too long for its column, and when the branch is not registered.
void GravaConexaoDaFilial(db::Database &db, int empresa, int filial,
                          const ValoresConexaoFilial &valores);

} // namespace tarvo::app

namespace tarvo::app {

// The settings for values typed but not stored (the register's "Validar"), filled field by
// field as ConexaoDaFilial fills them, on `db`'s engine.
db::ConnectionSettings ConexaoDosValores(const db::Database &db, const ValoresConexaoFilial &v);

} // namespace tarvo::app
