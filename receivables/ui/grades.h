#pragma once

// The read-only grids of the settlement windows: titled columns, money right-aligned with two
// decimals, rows never deleted from the keyboard.

#include <QDate>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tarvo::receivables {

QTableWidget *gradeSomenteLeitura(QWidget *parent, const QString &name, const QStringList &titles);
// Empties the grid and gives it `rows` rows.
void iniciaGrade(QTableWidget *grid, int rows);
void celulaTexto(QTableWidget *grid, int row, int column, const QString &text);
void celulaValor(QTableWidget *grid, int row, int column, double value);
void celulaInteiro(QTableWidget *grid, int row, int column, int value);
void celulaData(QTableWidget *grid, int row, int column, const QDate &date);

} // namespace tarvo::receivables
