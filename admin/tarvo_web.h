#pragma once

// The web portal launcher's rules: the company's portal address, the page address of a routine
// and the portal's daily error log in the home folder (logs_tarvoweb/logDD-MM-YYYY.txt). Errors
// here are logged, never shown.
//
// The page address carries the user, the routine and the run number in clear text, as the
// portal expects them; the portal checks its visitors itself.

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// URL_TARVOWEB of the company's TCONFIG_WEB row, trimmed; empty when there is none, or when the
// query fails (the failure goes to the daily log).
QString ObtemUrlTarvoWeb(db::Database &db, int empresa);

// base + "?Token=coduser=<user>;modulo=<menu>;rotina=<item>;randomid=<run>".
QString MontaUrlTarvoWeb(int menu, int item, const QString &base, int usuario, int execucao);

// The run number of the addresses: drawn once per run of the program, from 0 to 999998.
int NumeroExecucaoTarvoWeb();

// Appends "hh:mm:ss:" + texto and a line break to the day's log file, making its folder when
// missing. A log that cannot be written is given up silently.
void GravaLogTarvoWeb(const QString &texto, const QDateTime &quando = QDateTime::currentDateTime());
// The day's log file.
QString ArquivoLogTarvoWeb(const QDate &dia);

} // namespace tarvo::admin
