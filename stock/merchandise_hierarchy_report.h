#pragma once

// The list prints of the department, section and category/location registers: one line per row
// of the register's list, grouped by the row's identifier (departments: their code) and kept
// together, under the common header
// (system title, issue date and time, page number). A4 portrait, 6.35 mm margins.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "stock/merchandise_hierarchy.h"

#include <QDateTime>
#include <QString>

namespace tarvo::stock {

// ":: Departamentos ::", ":: Seção ::" or ":: Local ::" (sub-categories have no print).
QString TituloListaHierarquia(NivelHierarquia nivel);

// The layout of the level's list print.
report::BandReport LayoutListaHierarquia(NivelHierarquia nivel, const QDateTime &emissao);

// The print laid out over the list's rows (columns named as the list's: ID_DEPTO, ID_SECAO or ID_LOCAL,
// COD_DIV, COD_DEPTO, COD_SECAO, COD_LOCAL, DESCRICAO, ABREV), in their order.
report::Document ImprimeListaHierarquia(NivelHierarquia nivel, const db::RowSet &rows,
                                        const QDateTime &emissao);

} // namespace tarvo::stock
