#pragma once

// "Relação de Fornecedores": the printed list of the suppliers register.

#include "framework/report/page_model.h"

#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// The current company's suppliers in the register's order (code, legal name) with their
// address, phones, document, city, state and payment term, under the system's header with the
// page and issue time, closed by "Total de Registros:" and their count. A4 landscape.
report::Document RelacaoFornecedores(db::Database &db, int empresa, const QDateTime &emissao);

} // namespace tarvo::admin
