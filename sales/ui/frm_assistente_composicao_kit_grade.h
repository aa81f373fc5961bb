#pragma once

// The kit wizard's lists: read-only grids over a plain item model, a tick column where the
// list has one, money with two decimals and weights with three to the right, and rows drawn in
// red where something is missing.

#include <QList>
#include <QString>
#include <QVariant>

class QStandardItemModel;
class QTableView;
class QWidget;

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
void preencheGrade(QTableView *grade, QStandardItemModel *model, const QList<Coluna> &colunas,
                   const QList<Linha> &linhas);

} // namespace tarvo::sales
