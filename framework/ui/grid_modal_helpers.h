#pragma once

// Small helpers the routine windows call from their grid events and when they open a window
// modally: ordering by a clicked title (shown in red), letting keys reach one column only,
// painting one column in a highlight colour, and showing a window modally over a darkened
// main window.

#include <QColor>
#include <QHeaderView>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class QTableView;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::ui {

// Orders the dataset by the field of the clicked column (logical model column) and shows that
// title in red, the others in the window-text colour. The grid's model must be a DatasetModel.
void OrdenaGridPelaColuna(db::Dataset &dataset, QTableView *grid, int column);
// The colour OrdenaGridPelaColuna gave the column's title (invalid when none was given).
QColor titleColour(const QTableView *grid, int column);

// A header that paints the titles in the colours OrdenaGridPelaColuna gave them; grids that
// order this way install it once (grid->setHorizontalHeader(new ColouredTitleHeader(grid))).
class ColouredTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColouredTitleHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// From a grid's key press: the key becomes the null character unless the grid's selected
// field is exactly fieldName (case counts).
void BloqueiaTeclaForaDoCampo(const QTableView *grid, const QString &fieldName, QChar &key);

// From a column-drawing hook: when the cell's field is fieldName, fills the cell with colour
// and draws it again with the window-text colour; returns whether it painted. The callers pass
// aqua.
bool PintaColunaGrid(const QTableView *grid, const QString &fieldName, QPainter *painter,
                     const QStyleOptionViewItem &option, const QModelIndex &index,
                     const QColor &colour);
// The same with the colour fixed at aqua.
bool PintaCampoWwDBGrid(const QTableView *grid, const QString &fieldName, QPainter *painter,
                        const QStyleOptionViewItem &option, const QModelIndex &index);

// A delegate that paints one field's column through PintaColunaGrid.
class HighlightedColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    HighlightedColumnDelegate(QTableView *grid, QString fieldName,
                              QColor colour = QColor(Qt::cyan));
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QTableView *grid_;
    QString fieldName_;
    QColor colour_;
};

// show "S" (blanks ignored): the form leaves any MDI area, is centred on the screen, the
// darkening backdrop is shown and the form runs modally (returns when it is hidden). Any other
// value closes the backdrop; the windows shown this way call it with "N" when they close.
void ExibeFormModalComDestaque(QWidget *form, const QString &show);

// The same without the backdrop: centred, modal, returns when the form is hidden or freed.
void ExibeFormModal(QWidget *form);

// The darkening backdrop (shown with true, closed with false). The default one is the
// TfrmDestaca over the main window.
using Backdrop = std::function<void(bool show)>;
void setBackdrop(Backdrop backdrop); // empty: the default one
// Whether the default backdrop is showing.
bool defaultBackdropVisible();

} // namespace tarvo::ui
