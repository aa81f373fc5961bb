#pragma once

// Small helpers the customer register's two files share (its pages' builder and its handlers).

#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace tarvo::sales::cliente_ui {

int empresa();
// A grid of in-memory rows with these column titles.
QTableWidget *grade(QWidget *parent, const char *name, const QStringList &titulos);
QPushButton *botao(QWidget *parent, const char *name, const QString &texto, const QString &hint);
QTableWidgetItem *celula(const QString &texto, bool editavel = true);
// A check cell of an 'S'/'N' flag, and the flag of one.
QTableWidgetItem *marca(const QString &flag);
QString flag(const QTableWidgetItem *item);
QString textoDe(const QTableWidget *g, int row, int col);

} // namespace tarvo::sales::cliente_ui
