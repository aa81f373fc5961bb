#pragma once

// The kit wizard's lists: read-only grids over a plain item model, a tick column where the
// list has one, money with two decimals and weights with three to the right, and rows drawn in
// red where something is missing.

#include <QList>

#include <QString>
#include <QVariant>
#include <utility>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct Coluna {
    enum Tipo { Texto, Inteiro, Quantidade, Dinheiro, Peso, Marca };
    QString titulo;
    Tipo tipo = Texto;
};

struct Linha {
    QVariantList valores;
    bool vermelha = false;
};

QTableView *criaGrade(QWidget *parent, const QString &nome);
// A field that only shows a value (numbers to the right).
QLineEdit *campoLeitura(QWidget *parent, const QString &nome, bool direita = false);
// City and state of the customer's address; empty when it has none (they only inform).
std::pair<QString, QString> CidadeUFEndereco(db::Database &db, int company, int customer,
                                             int address);
void preencheGrade(QTableView *grade, QStandardItemModel *model, const QList<Coluna> &colunas,
                   const QList<Linha> &linhas);

} // namespace tarvo::sales
