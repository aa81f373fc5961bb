#pragma once

// What the demo company's tax files of the month read: the SPED Fiscal and EFD Contribuições
// parameters of the company and of each branch, and the accountant with the folders the files
// are written to (`SPED/` of the home folder). Saved through the parameter and accountant
// registers' own checks and saves.

#include "shell/demo_data.h"

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The demo accountant's CRC, which the SPED Fiscal window offers.
inline constexpr auto DemoAccountantCrc = u"1SP123456O8";
inline constexpr auto DemoAccountantName = u"CONTADORA DEMONSTRAÇÃO";

// The folder the demo accountant's files go to.
QString demoTaxFilesFolder();

void PreencheArquivosFiscaisDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
