#pragma once

// The column layout of a dataset grid kept per workstation in the registry store, under the
// program's key: one entry per column in the order shown, "FIELD;;width;;S|N" (shown or hidden).
// Fields missing from a saved layout (new ones) keep their place after the saved ones.

#include <QString>
#include <QStringList>

class QTableView;

namespace tarvo {

// "Software\Tarvo\RyKELM" (registry_store.h).
QString chaveLayoutGrades();

// The grid must show a db::DatasetModel; nothing happens otherwise. Throws tarvo::Error when the
// store cannot be written.
void GravaLayoutGrade(QTableView *grid, const QString &nome);
// False when nothing was saved under the name (or the grid shows no dataset).
bool CarregaLayoutGrade(QTableView *grid, const QString &nome);
// The same for a grid on another model: `colunas` names its columns in the model's order.
void GravaLayoutGrade(QTableView *grid, const QString &nome, const QStringList &colunas);
bool CarregaLayoutGrade(QTableView *grid, const QString &nome, const QStringList &colunas);

} // namespace tarvo
