/*
 * Sizes a grid's columns from the fields behind them, again after each reset of its model.
 */
#include "pricing/ui/larguras_grade.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QFontMetrics>
#include <QTableView>

#include <algorithm>

namespace tarvo::pricing {

namespace {

void larguras(QTableView *grid, const db::DatasetModel *model)
{
    const QFontMetrics fm = grid->fontMetrics();
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        if (!f || f->DisplayWidth() <= 0)
            continue;
        // With 7-pixel characters, a display width of 10 and a 90-pixel title, the column gets
        // max(70, 90) + 16 = 106 pixels.
        grid->setColumnWidth(c, std::max(fm.averageCharWidth() * f->DisplayWidth(),
                                         fm.horizontalAdvance(f->DisplayLabel())) +
                                    16);
    }
}

} // namespace

void SegueLargurasCampos(QTableView *grid, db::DatasetModel *model)
{
    // The grid is the connection's context, so destroying the grid also ends the calls that use
    // it.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid,
                     [grid, model] { larguras(grid, model); });
}

} // namespace tarvo::pricing
