#pragma once

// The demo bank: for a Santander 400 remittance the program wrote for the demo company's
// portfolio, the return file the bank would send, written in the portfolio's return folder,
// so that the capture of settlements can be tried without a bank.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// Writes "<remittance name>.RET" in the return folder (DIRRETORNO) of the company's Santander
// portfolio, where the capture looks (the remittance's folder when the portfolio names none),
// dated `data`, answering the titles as the demo bank does (registered, rejected, settled in
// turn); returns its path. Throws tarvo::Error when the file is missing or no Santander 400
// remittance, the company has no Santander portfolio or its return folder does not exist.
QString RespondeRemessaDemonstracao(db::Database &db, int company, const QString &arquivoRemessa,
                                    const QDate &data);

} // namespace tarvo::shell
