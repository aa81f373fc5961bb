#pragma once

// The list prints of the buyer and authoriser registers, over the rows of the register's list,
// under the standard header with the window's title. Buyers: A4 landscape, one group of two
// lines per buyer (code, name, division and both limits; e-mail, telephone and extension).
// Authorisers: A4 portrait, one line each (code, name, position, e-mail, telephone, extension).
// No credential is printed: the lists do not hold one.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "purchasing/cadastro_compradores.h"

#include <QDateTime>
#include <QString>

namespace tarvo::purchasing {

// ":: Compradores ::" or ":: Autorizadores ::".
QString TituloCadastro(TipoCadastro tipo);

report::Document ImprimeListaCadastro(TipoCadastro tipo, const db::RowSet &rows,
                                      const QString &empresa, const QDateTime &emissao);

} // namespace tarvo::purchasing
