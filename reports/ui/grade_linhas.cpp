/*
 * Turns a row set into display text in a table view, one model row per record and one item per
 * column descriptor. A refill reuses the view's standard model instead of adding another.
 */
#include "reports/ui/grade_linhas.h"

#include "framework/core/format_float.h"

#include <QDate>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

void PreencheGrade(QTableView *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas)
{
    auto *modelo = qobject_cast<QStandardItemModel *>(grade->model());
    if (!modelo) {
        modelo = new QStandardItemModel(grade);
        grade->setModel(modelo);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->verticalHeader()->setDefaultSectionSize(20);
    }
    // clear() drops the header labels along with the rows, so the titles have to be set again
    // after it.
    modelo->clear();
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << c.titulo;
    modelo->setHorizontalHeaderLabels(titulos);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QList<QStandardItem *> linha;
        for (const ColunaGrade &c : colunas) {
            const QVariant v = rows.value(i, c.campo);
            const bool data = c.mascara == kData;
            QString texto = v.toString();
            if (v.isNull())
                texto.clear();
            else if (data)
                texto = v.toDate().toString(kData);
            else if (!c.mascara.isEmpty())
                texto = formatFloat(c.mascara, v.toDouble());
            auto *item = new QStandardItem(texto);
            // Date columns carry a mask too, so they are excluded here.
            if (!c.mascara.isEmpty() && !data)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            linha << item;
        }
        modelo->appendRow(linha);
    }
}

} // namespace tarvo::reports
