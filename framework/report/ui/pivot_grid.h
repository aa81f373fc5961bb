#pragma once

// The pivot grid over a PivotModel (framework/report/pivot_model.h) and its field chooser: the
// grid shows the table the model makes of the result's rows, numbers in their field's format,
// grand totals in bold; a double click on a row field's value collapses or expands its group, on
// a column heading folds or unfolds its column value.
// The chooser, a floating dock, lists every field with its area, index and whether it is shown,
// and applies what the user sets there to the model, telling which fields moved.

#include "framework/db/row_set.h"
#include "framework/report/pivot_model.h"

#include <QDockWidget>
#include <QPoint>
#include <QTableWidget>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QTableWidget;

namespace tarvo::report {

class PivotGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit PivotGrid(QWidget *parent = nullptr);

    PivotModel &model() { return model_; }
    const PivotModel &model() const { return model_; }
    void setPivotModel(PivotModel model);
    void setRows(db::RowSet rows);
    const db::RowSet &rows() const { return rows_; }
    // Lays the table out again after the model or the rows changed.
    void refresh();
    const PivotTable &table() const { return table_; }

    // Places a field where the user put it; fieldMoved follows when that changed anything.
    void moveField(const QString &id, PivotArea area, int areaIndex, bool visible);
    // Collapses the group of the table row's values down to row field `level` (0 the first), or
    // expands it when it is collapsed; nothing for the last row field or a total row.
    void toggleGroup(int row, int level);

    // Folds the table column's values into their parent column value, or unfolds it when it is
    // folded; nothing for a key column, a total column or a single column field.
    void toggleColumnGroup(int column);
    // Fixed widths laid on every refresh: each data column and each grand-total column; 0 leaves
    // the table's own width.
    void setFixedWidths(int dataColumn, int grandTotal);

    // Drag and drop: a field dragged from the chooser (or from a column heading) onto a row
    // field's column goes to the row area at that place, onto the data columns to the data
    // area at the place of the column's data field, past the last column to the end of the data
    // area. The field a column shows: its identifier, empty for none (a total column).
    QString fieldAtColumn(int column) const;
    void dropFieldAt(const QString &id, int column);
    // The drag's payload: the field's identifier.
    static const QString kFieldMime;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // A field changed area, place in it, or visibility.
    void fieldMoved(const QString &id);
    // A field was placed in the row area at index 0 (the one "Ordenar campo" offers).
    void firstRowFieldChanged(const QString &caption);

private:
    PivotModel model_;
    db::RowSet rows_;
    PivotTable table_;
    QString firstRow_;
    QPoint pressAt_;
    int pressColumn_ = -1;
    int dataWidth_ = 0;
    int grandTotalWidth_ = 0;
};

class PivotFieldChooser : public QDockWidget {
    Q_OBJECT
public:
    explicit PivotFieldChooser(PivotGrid *grid, QWidget *parent = nullptr);

    // Reads the model into the list again.
    void load();
    // Sets the model from the list and refreshes the grid.
    void apply();

    QTableWidget *lista = nullptr; // columns: "Campo", "Área", "Posição", "Exibir"

    // A field dragged out of the grid onto the list is taken out of it (hidden).
    void dropOnList(const QString &id);
    // The drag payload of a list row: its field's identifier.
    QMimeData *mimeForRow(int row) const;

private:
    PivotGrid *grid_;
    bool applying_ = false;
};

} // namespace tarvo::report
