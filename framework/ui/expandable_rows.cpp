#include "framework/ui/expandable_rows.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tarvo::ui {

namespace {

// Paints the cells of an open row in the row's own height (the detail takes the rest), and
// the button column's "+" or "−"; everything else as the grid's own delegate does.
class ExpandableDelegate : public QStyledItemDelegate {
public:
    ExpandableDelegate(ExpandableRows *rows, QAbstractItemDelegate *previous, QObject *parent)
        : QStyledItemDelegate(parent), rows_(rows), previous_(previous)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        if (rows_->isExpanded(index.row()))
            o.rect.setHeight(option.rect.height() - rows_->detailHeight());
        if (index.column() == rows_->buttonColumn()) {
            // The cell's background only: the style's item drawing would also paint its
            // display (and, given no index, stray text).
            const QWidget *view = option.widget;
            QStyle *style = view ? view->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, view);
            painter->save();
            painter->drawText(o.rect, Qt::AlignCenter,
                              rows_->isExpanded(index.row()) ? u"−"_s : u"+"_s);
            painter->restore();
            return;
        }
        if (previous_)
            previous_->paint(painter, o, index);
        else
            QStyledItemDelegate::paint(painter, o, index);
    }

private:
    ExpandableRows *rows_;
    QPointer<QAbstractItemDelegate> previous_;
};

} // namespace

ExpandableRows::ExpandableRows(QTableView *grid, int buttonColumn, DetailFactory factory,
                               int detailHeight)
    : QObject(grid), grid_(grid), viewport_(grid->viewport()), column_(buttonColumn),
      factory_(std::move(factory)), detailHeight_(detailHeight)
{
    grid_->setItemDelegate(new ExpandableDelegate(this, grid_->itemDelegate(), grid_));
    viewport_->installEventFilter(this);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == column_)
            toggle(index.row());
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    connect(grid_->verticalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
}

void ExpandableRows::expand(int row)
{
    if (isExpanded(row) || !grid_->model() || row < 0 || row >= grid_->model()->rowCount())
        return;
    if (details_.isEmpty() && grid_->model()) {
        // A new content of the grid closes every row (the details belong to the old rows).
        connect(grid_->model(), &QAbstractItemModel::modelReset, this,
                &ExpandableRows::collapseAll, Qt::UniqueConnection);
        connect(grid_->model(), &QAbstractItemModel::layoutChanged, this,
                &ExpandableRows::collapseAll, Qt::UniqueConnection);
    }
    QWidget *w = factory_ ? factory_(row) : nullptr;
    if (!w)
        return;
    w->setParent(grid_->viewport());
    details_.insert(row, w);
    baseHeights_.insert(row, grid_->rowHeight(row));
    grid_->setRowHeight(row, grid_->rowHeight(row) + detailHeight_);
    w->show();
    place();
}

void ExpandableRows::collapse(int row)
{
    if (!isExpanded(row))
        return;
    // Hidden at once: freed only when the events run, it would cover the rows meanwhile.
    if (QWidget *w = details_.take(row)) {
        w->hide();
        w->deleteLater();
    }
    grid_->setRowHeight(row, baseHeights_.take(row));
    place();
}

void ExpandableRows::toggle(int row)
{
    if (isExpanded(row))
        collapse(row);
    else
        expand(row);
}

void ExpandableRows::collapseAll()
{
    // A grid that owns its model empties it while being destroyed, when it is no longer a
    // table view: nothing of it may be touched then.
    if (!qobject_cast<QTableView *>(grid_)) {
        details_.clear();
        baseHeights_.clear();
        return;
    }
    const QList<int> rows = details_.keys();
    for (int row : rows) {
        if (QWidget *w = details_.take(row)) {
            w->hide();
            w->deleteLater();
        }
        if (grid_->model() && row < grid_->model()->rowCount())
            grid_->setRowHeight(row, baseHeights_.value(row));
    }
    baseHeights_.clear();
}

bool ExpandableRows::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's viewport still sends events while the grid's own destructor runs, when the grid
    // is no longer a scroll area: it is known by the pointer kept at the start.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void ExpandableRows::place()
{
    for (auto it = details_.cbegin(); it != details_.cend(); ++it) {
        QWidget *w = it.value();
        if (!w)
            continue;
        const int top = grid_->rowViewportPosition(it.key()) + baseHeights_.value(it.key());
        w->setGeometry(0, top, grid_->viewport()->width(), detailHeight_);
    }
}

} // namespace tarvo::ui
