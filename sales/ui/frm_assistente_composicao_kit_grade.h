#pragma once

// The kit wizard's lists: read-only grids over a plain item model, a tick column where the
// list has one, money with two decimals and weights with three to the right, and rows drawn in
// red where something is missing.

#include <QList>

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class QLineEdit;
class QModelIndex;
class QStandardItemModel;
class QTableView;
class QTreeView;
class QAbstractItemView;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ColunaGrade {
    enum Tipo { Texto, Inteiro, Quantidade, Dinheiro, Peso, Marca };
    QString titulo;
    Tipo tipo = Texto;
};

struct LinhaGrade {
    QVariantList valores;
    bool vermelha = false;
};

QTableView *criaGrade(QWidget *parent, const QString &nome);
// A grid whose rows expand in place into a grid of their details (the expand column), built
// by `detalhe` for the list row the first time the row is expanded after a fill.
QTreeView *criaArvore(QWidget *parent, const QString &nome,
                      std::function<QTableView *(int linhaLista, QWidget *parent)> detalhe);
// The details grid under an expanded row of the tree; null while not built.
QTableView *detalheDaLinha(const QTreeView *arvore, int linhaGrade);
// A field that only shows a value (numbers to the right).
QLineEdit *campoLeitura(QWidget *parent, const QString &nome, bool direita = false);
// City and state of the customer's address; empty when it has none (they only inform).
std::pair<QString, QString> CidadeUFEndereco(db::Database &db, int company, int customer,
                                             int address);
void preencheGrade(QAbstractItemView *grade, QStandardItemModel *model,
                   const QList<ColunaGrade> &colunas, const QList<LinhaGrade> &linhas);
// A click on a column title orders the grid by it (ascending, then descending, then ascending
// again; tick columns excepted); a refill keeps the order. The grid's rows then no longer
// stand where their list rows do: read them through the two mappings below.
void ordenaPeloTitulo(QAbstractItemView *grade);
// The list row a grid row shows; -1 for none.
// A details row gives its kit's.
int linhaDaLista(const QModelIndex &index);
// The grid row showing the list row; -1 for none.
int linhaDaGrade(const QAbstractItemView *grade, int linhaLista);

} // namespace tarvo::sales
