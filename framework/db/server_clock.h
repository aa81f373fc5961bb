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

// The server's clock as the wall clock of the issuer's state (UF), for the fiscal dates and
// times of its documents and movements, whatever zone this machine runs in. A clock that knows
// its moment (the embedded database's, which is this machine's clock, or a fixed one given with
// a zone) is carried into the state's zone; a database server's clock, read without a zone, is
// the issuer's own wall clock already.
QDateTime DataHoraFiscal(Database &db, const QString &uf);
// The same for the state of a company's branch (TDIVISAO.UF).
QDateTime DataHoraFiscal(Database &db, int company, int branch);

// The workstation's local date and time: the server clock of an embedded database. The local
// zone is read once per process, with the system's daylight-saving rules.
QDateTime localClock();
// Has the process read the system zone once rather than at every local-time conversion; the
// first connection opened calls it.
void leFusoDoSistemaUmaVez();

} // namespace tarvo::db
