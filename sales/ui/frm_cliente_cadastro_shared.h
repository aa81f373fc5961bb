#pragma once

// Small helpers the customer register's two files share (its pages' builder and its handlers).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QAbstractItemView;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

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
// The edit takes digits only (CEP, CNPJ/CPF, the installation id).
void soDigitos(QLineEdit *edit);

// Whether the list's row is an inactive customer (ATIVO 'N'); such rows are painted red.
bool ClienteInativo(db::Dataset &clientes, int row);
void PintaInativos(QAbstractItemView *lista, db::Dataset &clientes);
// The company's cities (code, name) by name.
QList<std::pair<int, QString>> CidadesDaEmpresa(db::Database &db);
// The web shop's stores (ID_LOJA, NOME_LOJA) of the company.
QList<std::pair<int, QString>> LojasPrestaShop(db::Database &db);
// A grid column that shows a name for a code: the code in the cell's data (Qt::UserRole),
// chosen from `opcoes` when edited.
void EditaPorLista(QAbstractItemView *grade, int coluna,
                   std::function<QList<std::pair<int, QString>>()> opcoes);

} // namespace tarvo::sales::cliente_ui
