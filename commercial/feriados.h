#pragma once

// Holidays (TFERIADO): the copy of one year's holidays of a company to another year, as the
// server routine SP_ERP_COPIA_FERIADO does it, and the check of the two years typed.

#include <QString>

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

// Registers SP_ERP_COPIA_FERIADO (@PANODE, @PANOPARA and the company @PCOD_EMP; the current
// company when it is not passed).
void registerFeriadoRoutines();

} // namespace tarvo::commercial
