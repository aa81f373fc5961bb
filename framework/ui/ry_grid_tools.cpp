/*
 * Bundles the title ordering and the optional check column of one grid under a single owner. The
 * ordering controller is built with the object and lives as long as it does, while the selection
 * controller comes and goes on request. Both are held by unique pointers, so callers only borrow
 * them.
 */
#include "framework/ui/ry_grid_tools.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QScopeGuard>
#include <QTableView>

namespace tarvo {

TRyGridTools::TRyGridTools(QTableView *grid, QObject *parent)
    : QObject(parent ? parent : grid), grid_(grid),
      titleOrder_(std::make_unique<TRyGridTitleOrderController>(grid))
{
}

TRyGridTools::~TRyGridTools() = default;

TRyGridSelectionController *
TRyGridTools::CreateSelectionController(const QString &selectionColumn, QLabel *selectAllControl,
                                        QLabel *invertControl, QLabel *unselectAllControl,
                                        const QStringList &ignoreConditions)
{
    // The old controller is destroyed before the new one is built, so two never act on the same
    // grid at once. Pointers returned by earlier calls are dangling from here on.
    selection_.reset();
    selection_ = std::make_unique<TRyGridSelectionController>(grid_, selectionColumn,
                                                              selectAllControl, invertControl,
                                                              unselectAllControl, ignoreConditions);
    return selection_.get();
}

void TRyGridTools::RemoveColumns(const QStringList &fieldNames)
{
    const auto *model = grid_ ? qobject_cast<db::DatasetModel *>(grid_->model()) : nullptr;
    db::Dataset *ds = model ? model->dataset() : nullptr;
    if (!ds)
        return;
    QStringList names;
    for (const QString &name : fieldNames)
        names << name.toUpper();
    // A grid's columns are the dataset's visible fields; the grid is redrawn once at the end.
    QList<db::Field *> removed;
    // Fields are collected first and hidden afterwards, since hiding one changes the column
    // numbers this loop relies on.
    for (int column = model->columnCount() - 1; column >= 0; --column) {
        db::Field *field = model->fieldAt(column);
        // The field's name is trimmed but the given names are not, so they must come without
        // surrounding blanks.
        if (field && names.contains(field->FieldName().trimmed().toUpper()))
            removed << field;
    }
    ds->DisableControls();
    // Runs on every way out, so an exception cannot leave the controls disabled.
    const auto enableControls = qScopeGuard([ds] { ds->EnableControls(); });
    for (db::Field *field : std::as_const(removed))
        field->SetVisible(false);
}

} // namespace tarvo
