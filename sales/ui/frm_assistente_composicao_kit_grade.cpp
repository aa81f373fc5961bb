#include "sales/ui/frm_assistente_composicao_kit_grade.h"

#include "framework/core/format_float.h"
#include "framework/ui/grid_defaults.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QTableView *criaGrade(QWidget *parent, const QString &nome)
{
    auto *grade = new QTableView(parent);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setVisible(false);
    ui::applyGridDefaults(grade);
    return grade;
}

void preencheGrade(QTableView *grade, QStandardItemModel *model, const QList<Coluna> &colunas,
                   const QList<Linha> &linhas)
{
    model->clear();
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << c.titulo;
    model->setHorizontalHeaderLabels(titulos);
    for (const Linha &l : linhas) {
        QList<QStandardItem *> celulas;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QVariant v = l.valores.value(i);
            auto *item = new QStandardItem;
            item->setEditable(false);
            switch (colunas[i].tipo) {
            case Coluna::Marca:
                item->setCheckable(true);
                item->setCheckState(v.toBool() ? Qt::Checked : Qt::Unchecked);
                break;
            case Coluna::Texto:
                item->setText(v.toString().trimmed());
                break;
            case Coluna::Inteiro:
                item->setText(v.toInt() == 0 && v.isNull() ? QString() : v.toString());
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Quantidade:
                item->setText(formatFloat(u"#,##0.###"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Dinheiro:
                item->setText(formatFloat(u"#,##0.00"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Peso:
                item->setText(formatFloat(u"#,##0.000"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            if (l.vermelha)
                item->setForeground(Qt::red);
            celulas << item;
        }
        model->appendRow(celulas);
    }
    grade->resizeColumnsToContents();
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].tipo == Coluna::Texto)
            grade->setColumnWidth(c, std::max(grade->columnWidth(c), 140));
}

} // namespace tarvo::sales
