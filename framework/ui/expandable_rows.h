#pragma once

// Detail rows under a grid's rows: the expand button of a row (a "+" in its button column)
// opens a detail widget, typically a preview grid, under the row and across the grid; the row
// grows by the detail's height and shrinks back when the button ("−") closes it. The detail is
// made by the caller's factory each time the row opens (the moment to read what it shows) and
// dropped when it closes; a new model content closes every row.

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QTableView;
class QWidget;

namespace tarvo::ui {

class ExpandableRows : public QObject {
    Q_OBJECT
public:
    using DetailFactory = std::function<QWidget *(int row)>;

    // `grid` owns this object; `buttonColumn` shows the button; the factory may return null
    // (the row does not open).
    ExpandableRows(QTableView *grid, int buttonColumn, DetailFactory factory,
                   int detailHeight = 150);

    bool isExpanded(int row) const { return details_.contains(row); }
    QWidget *detail(int row) const { return details_.value(row); }
    int detailHeight() const { return detailHeight_; }
    int buttonColumn() const { return column_; }

    void expand(int row);
    void collapse(int row);
    void toggle(int row);
    void collapseAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QTableView *grid_;
    QObject *viewport_;
    int column_;
    DetailFactory factory_;
    int detailHeight_;
    QHash<int, QPointer<QWidget>> details_;
    QHash<int, int> baseHeights_;
};

} // namespace tarvo::ui
