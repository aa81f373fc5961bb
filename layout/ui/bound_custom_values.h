#pragma once

// The custom values bound to their controls: a dataset grid's columns (hidden, title, width,
// kept across the dataset's reopenings) and the item labels of combo boxes, list widgets and
// radio groups.

#include "layout/custom_values.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace tarvo::layout::ui {

class BoundGridColumns : public GridColumnsValue {
public:
    // The grid's columns as shown now: every field of its model, in the model's order; a grid
    // without columns yet takes them when its dataset first opens.
    explicit BoundGridColumns(QTableView *grid);
    ~BoundGridColumns() override;
    std::unique_ptr<CustomValue> copy() const override;
    // Named fields take their title, width and visibility; fields not named are hidden.
    void apply() override;

private:
    void capture();
    void hook();
    void awaitFirstOpen();

    QPointer<QTableView> grid_;
    QMetaObject::Connection reset_;
    QMetaObject::Connection opened_;
    QMetaObject::Connection inserted_;
    // The queued calls wait on this value's own object, so that none runs after it is gone.
    std::unique_ptr<QObject> receiver_;
};

class BoundItemLabels : public ItemLabelsValue {
public:
    explicit BoundItemLabels(QWidget *control);
    std::unique_ptr<CustomValue> copy() const override;
    // Line by line over the items; extra lines are ignored, missing ones keep their label.
    void apply() override;

private:
    QPointer<QWidget> control_;
};

// The header role by which a grid model that is no dataset's names a column's field.
inline constexpr int kFieldNameRole = Qt::UserRole + 1;

// The field a grid's column shows: the dataset's field, else the header's field name, else its
// title.
QString gridFieldName(const QAbstractItemModel &model, int column);

// The radio buttons of a radio group, in their order.
QList<class QRadioButton *> radioButtons(const QWidget &group);

} // namespace tarvo::layout::ui
