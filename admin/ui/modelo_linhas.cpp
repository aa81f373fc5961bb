/*
 * Serves a stored row set to Qt's views, answering their calls straight from linhas_. Replacing
 * the rows and sorting them both happen inside a model reset, so attached views drop their old
 * indexes and read everything again.
 */
#include "admin/ui/modelo_linhas.h"

#include "admin/apoio_browser.h"

#include <algorithm>

namespace tarvo::admin::ui {

void ModeloLinhas::setLinhas(db::RowSet linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

// A valid parent is a cell, and cells have no children in a flat table, so the count is 0.
int ModeloLinhas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.rows.size());
}

int ModeloLinhas::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.columns.size());
}

QVariant ModeloLinhas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.rows.size())
        return {};
    // value() gives an invalid QVariant when a row is shorter than the column list, so the cell is
    // blank.
    const QVariant v = linhas_.rows[index.row()].value(index.column());
    if (role == Qt::DisplayRole)
        return TextoValorApoio(v);
    if (role == Qt::TextAlignmentRole) {
        const int t = v.typeId();
        const bool numero = t == QMetaType::Int || t == QMetaType::LongLong ||
                            t == QMetaType::Double || t == QMetaType::Float;
        return numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    return {};
}

QVariant ModeloLinhas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return titulos().value(section);
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ModeloLinhas::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= linhas_.columns.size())
        return;
    // The sort is stable: ordering by name and then by city keeps the names in order within a
    // city. Values that can't be ordered against each other count as ties.
    beginResetModel();
    std::stable_sort(linhas_.rows.begin(), linhas_.rows.end(),
                     [column, order](const QVariantList &a, const QVariantList &b) {
                         const QPartialOrdering c =
                             QVariant::compare(a.value(column), b.value(column));
                         return order == Qt::AscendingOrder ? c == QPartialOrdering::Less
                                                            : c == QPartialOrdering::Greater;
                     });
    endResetModel();
}

} // namespace tarvo::admin::ui
