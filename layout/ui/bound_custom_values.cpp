/*
 * Binds the stored grid columns and item labels to live Qt widgets. Constructors read the widget
 * into the inherited entries or lines, apply() writes them back, and copy() makes a second value
 * on the same widget with the same data. The grid value also follows its model: a grid without
 * columns is captured when they first appear, and once applied the columns are put back after
 * every model reset. Widgets are held through QPointer, so applying to a deleted one does nothing.
 */
#include "layout/ui/bound_custom_values.h"

#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>

namespace tarvo::layout::ui {

QString gridFieldName(const QAbstractItemModel &model, int column)
{
    if (const auto *dataset = qobject_cast<const db::DatasetModel *>(&model))
        if (const db::Field *field = dataset->fieldAt(column))
            return field->FieldName();
    // Reached also when the dataset has no field for this column.
    const QString named = model.headerData(column, Qt::Horizontal, kFieldNameRole).toString();
    return named.isEmpty() ? model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                           : named;
}

QList<QRadioButton *> radioButtons(const QWidget &group)
{
    // Buttons inside nested containers are left out. Labels are paired with buttons by position,
    // so reading and applying must both go through this list.
    return group.findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

BoundGridColumns::BoundGridColumns(QTableView *grid)
    : grid_(grid), receiver_(std::make_unique<QObject>())
{
    capture();
    // No entries despite a model means that it has no columns yet. A grid without a model is not
    // waited for.
    if (entries.isEmpty() && grid_ && grid_->model())
        awaitFirstOpen();
}

BoundGridColumns::~BoundGridColumns()
{
    QObject::disconnect(reset_);
    QObject::disconnect(opened_);
    QObject::disconnect(inserted_);
}

void BoundGridColumns::awaitFirstOpen()
{
    // A dataset still closed has no columns: they are taken when it first opens, after the
    // window's own handling of the opening and before a saved layout is put back on them.
    const auto take = [this] {
        // A reset may come while there are still no columns; the connections are then kept for the
        // next signal.
        if (!grid_ || !grid_->model() || grid_->model()->columnCount() == 0)
            return;
        QObject::disconnect(opened_);
        QObject::disconnect(inserted_);
        // A second call may already be queued when the connections are cut, and copy() may have
        // filled the entries since, so a list that has content is not captured over.
        if (entries.isEmpty())
            capture();
    };
    QAbstractItemModel *model = grid_->model();
    opened_ = QObject::connect(model, &QAbstractItemModel::modelReset, receiver_.get(), take,
                               Qt::QueuedConnection);
    inserted_ = QObject::connect(model, &QAbstractItemModel::columnsInserted, receiver_.get(),
                                 take, Qt::QueuedConnection);
}

void BoundGridColumns::capture()
{
    entries.clear();
    if (!grid_ || !grid_->model())
        return;
    const QAbstractItemModel &model = *grid_->model();
    // Qt reports size 0 for a hidden section, so a hidden column is stored with width 0, which
    // apply() takes as "leave the width alone".
    for (int column = 0; column < model.columnCount(); ++column)
        entries.append({gridFieldName(model, column),
                        model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                        grid_->horizontalHeader()->sectionSize(column),
                        !grid_->isColumnHidden(column)});
}

std::unique_ptr<CustomValue> BoundGridColumns::copy() const
{
    // The constructor captures the grid as it looks now, and the next line replaces that with this
    // value's entries. The copy does not follow model resets until its own apply() is called.
    auto result = std::make_unique<BoundGridColumns>(grid_.data());
    result->entries = entries;
    return result;
}

void BoundGridColumns::apply()
{
    if (!grid_ || !grid_->model())
        return;
    QAbstractItemModel &model = *grid_->model();
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString field = gridFieldName(model, column);
        // Field names are compared without regard to case, and with duplicate entries the first
        // one wins.
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const GridColumnEntry &e) {
            return e.fieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (entry == entries.end()) {
            grid_->setColumnHidden(column, true);
            continue;
        }
        grid_->setColumnHidden(column, !entry->visible);
        // An empty title keeps the model's own header text.
        if (!entry->title.isEmpty())
            model.setHeaderData(column, Qt::Horizontal, entry->title, Qt::DisplayRole);
        if (entry->width > 0)
            grid_->setColumnWidth(column, entry->width);
    }
    hook();
}

void BoundGridColumns::hook()
{
    // A reopened or refreshed dataset resets the header: the columns are put back each time.
    if (reset_ || !grid_ || !grid_->model())
        return;
    // Queued, so the columns are restored after the view and its header have dealt with the reset;
    // a direct call could be undone by them.
    reset_ = QObject::connect(grid_->model(), &QAbstractItemModel::modelReset, receiver_.get(),
                              [this] { apply(); }, Qt::QueuedConnection);
}

BoundItemLabels::BoundItemLabels(QWidget *control) : control_(control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        for (int i = 0; i < combo->count(); ++i)
            lines.append(combo->itemText(i));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        for (int i = 0; i < list->count(); ++i)
            lines.append(list->item(i)->text());
    } else if (control) {
        // Any other widget is treated as a radio group; one without radio buttons gives no lines.
        for (QRadioButton *radio : radioButtons(*control))
            lines.append(radio->text());
    }
}

std::unique_ptr<CustomValue> BoundItemLabels::copy() const
{
    auto result = std::make_unique<BoundItemLabels>(control_.data());
    result->lines = lines;
    return result;
}

void BoundItemLabels::apply()
{
    if (auto *combo = qobject_cast<QComboBox *>(control_.data())) {
        // Both bounds matter, since the control may have gained or lost items: with 2 lines and 3
        // items the third keeps its label.
        for (int i = 0; i < combo->count() && i < lines.size(); ++i)
            combo->setItemText(i, lines[i]);
    } else if (auto *list = qobject_cast<QListWidget *>(control_.data())) {
        for (int i = 0; i < list->count() && i < lines.size(); ++i)
            list->item(i)->setText(lines[i]);
    } else if (control_) {
        const QList<QRadioButton *> radios = radioButtons(*control_);
        for (qsizetype i = 0; i < radios.size() && i < lines.size(); ++i)
            radios[i]->setText(lines[i]);
    }
}

} // namespace tarvo::layout::ui
