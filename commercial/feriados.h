#pragma once

// Holidays (TFERIADO): the copy of one year's holidays of a company to another year, as the
// server routine SP_ERP_COPIA_FERIADO does it, and the check of the two years typed.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// Empty when both texts are 4-digit years and the target year is not before the source year;
// otherwise the message to show, with `campo` set to the edit to focus (1 source, 2 target).
QString ValidaAnosCopiaFeriado(const QString &anoDe, const QString &anoPara, int *campo = nullptr);

// Copies the company's holidays of year `anoDe` to the same day and month of `anoPara` (29/02
// goes to 28/02), skipping target dates that already hold a holiday of the company. Runs in
// the caller's transaction or one of its own. Returns how many were copied.
int CopiaFeriados(db::Database &db, int company, int anoDe, int anoPara);

// Copies company PCOD_EMP's holidays of year PANODE to year PANOPARA (CopiaFeriados); the
// current company when PCOD_EMP is not given.
void SP_ERP_COPIA_FERIADO(db::Database &db, int PANODE, int PANOPARA,
                          std::optional<int> PCOD_EMP = std::nullopt);

} // namespace tarvo::commercial
