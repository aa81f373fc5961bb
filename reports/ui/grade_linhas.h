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
    // formatFloat mask for numbers; kData for dates and timestamps; empty: the value as text.
    QString mascara;
};

inline const QString kData = QStringLiteral("dd/MM/yyyy");

void PreencheGrade(QTableView *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas);

} // namespace tarvo::reports
