#pragma once

// What the emission and batch closing windows share: the logged-in user and their read-only
// order grids.

#include "framework/db/ry_application_context.h"

#include <QStringList>

class QTableWidget;
class QWidget;

namespace tarvo::invoicing {

db::TRyApplicationContextUserData usuarioAtual();
// The user's name (NOME), or the nickname when it has none: what a reservation records.
QString nomeUsuarioAtual();

// A grid of whole rows that cannot be edited, with the given column titles.
QTableWidget *gradePedidos(QWidget *parent, const QString &nome, const QStringList &titulos);

} // namespace tarvo::invoicing
