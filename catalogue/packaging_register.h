#pragma once

// The packaging register's own rules: a packaging's weight range and linked product. Within one
// company and one linked product (none counts as product 0), a packaging's range may not start
// or end inside the range of another packaging; a range that encloses another one without
// either end falling inside it is allowed. Packagings without both weights are left out.

#include "catalogue/side_registers.h"

#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// The weight order and the range conflict of a packaging about to be saved (empty weights and
// product count as 0). codigo: the packaging's own code, which is never compared with itself.
Recusa VerificaFaixaEmbalagem(db::Database &db, int company, const QVariant &codigo,
                              const QVariant &pesoMin, const QVariant &pesoMax,
                              const QVariant &produto);

// The description of the company's product; found false when there is none.
QString descricaoProdutoEmbalagem(db::Database &db, int company, int produto, bool &found);

} // namespace tarvo::catalogue
