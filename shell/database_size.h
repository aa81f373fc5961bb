#pragma once

// The database size check at start. Editions with a size limit are warned when the database
// comes within 2 GB of it; the engines this system runs on have no such limit, so the main
// window passes none and nothing is read.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The database's size in gigabytes (kilobytes / 1,000,000), by the engine's own figure.
double TamanhoBancoGB(db::Database &db);

// With a limit (> 0): warns when the size is above the limit less 2 GB; a failure to read the
// size is reported. Nothing without a limit or when the connection is not open.
void VerificaTamanhoBanco(db::Database &db, double editionLimitGb);

} // namespace tarvo::shell
