#pragma once

// The column layout of a dataset grid kept per workstation in the registry store, under the
// program's key: one entry per column in the order shown, "FIELD;;width;;S|N" (shown or hidden).
// Fields missing from a saved layout (new ones) keep their place after the saved ones.

#include <QString>

class QTableView;

namespace tarvo {

// "Software\Corvane\RyKELM".
QString chaveLayoutGrades();

// The grid must show a db::DatasetModel; nothing happens otherwise. Throws tarvo::Error when the
// store cannot be written.
void GravaLayoutGrade(QTableView *grid, const QString &nome);
// False when nothing was saved under the name (or the grid shows no dataset).
bool CarregaLayoutGrade(QTableView *grid, const QString &nome);

} // namespace tarvo
