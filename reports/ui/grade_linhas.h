#pragma once

// A read-only grid over a copy of a routine's rows: the columns given, each with its title
// and, for numbers, a display mask.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

class QTableView;

namespace tarvo::reports {

struct ColunaGrade {
    QString campo;
    QString titulo;
    QString mascara; // formatFloat mask; empty: the value as text, dates "dd/MM/yyyy"
};

void PreencheGrade(QTableView *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas);

} // namespace tarvo::reports
