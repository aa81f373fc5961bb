#pragma once

// The read-only grids of the receiving windows: a row set shown by its columns' kinds, codes and
// texts on the left, quantities right-aligned with three decimals, dates as dd/MM/yyyy.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

namespace tarvo::barcode {

struct ColunaGrade {
    enum class Tipo { Texto, Inteiro, Quantidade, Data, DataHora };
    QString campo;
    QString titulo;
    Tipo tipo = Tipo::Texto;
};

QTableWidget *NovaGradeCodeBar(QWidget *parent, const QString &nome, const QList<ColunaGrade> &colunas);
// Fills the grid with the rows; the row's first column value is kept as the row's data.
void PreencheGradeCodeBar(QTableWidget *grade, const QList<ColunaGrade> &colunas, const db::RowSet &rows);
// The text of a quantity as the grids show it.
QString TextoQuantidadeCodeBar(double valor);

} // namespace tarvo::barcode
