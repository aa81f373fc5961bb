#pragma once

// The server's clock: every document date and time stamp comes from the database server, so
// that all workstations agree. Tests fix it through Database::setFixedClock.

#include <QDateTime>

namespace tarvo::db {

class Database;

QDateTime DataHoraServidor(Database &db);
// The server's date at midnight.
QDateTime DataServidor(Database &db);
// The server's time of day on the base date 01/01/1900 (only the time is meaningful).
QDateTime HoraServidor(Database &db);

// The workstation's local date and time: the server clock of an embedded database. The local
// zone is read once per process, with the system's daylight-saving rules.
QDateTime localClock();

} // namespace tarvo::db
