#pragma once

// The model behind the pivot grids: the fields of a result (each with a fixed identifier that
// saved layouts name it by, a caption and the result column it shows), where each stands
// (column, row, filter or data area, and its index there), whether it is shown, and the sort of
// a row field. A layout is saved as rows of (position, identifier, area, area index) of the
// visible fields and applied back by identifier, so fields added later, or identifiers a saved
// layout names that the grid no longer has, change nothing. The grid and its field chooser live
// in framework/report/ui.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::report {

enum class PivotArea { Column = 0, Row = 1, Filter = 2, Data = 3 };

struct PivotField {
    QString id;      // "cxdbpvgrdCodProd": never renamed once layouts are saved
    QString column;  // the result column it shows
    QString caption; // "PRIN-Fabricante"
    QString mask;    // display format of a number ("#,0.00;-#,0.00"), empty for text
    PivotArea area = PivotArea::Filter;
    int areaIndex = 0;
    bool visible = false;
    bool descending = false; // sort of a row field
    bool control = false;    // the control field: data area only, keeps one cell in the grid
};

// One saved layout row: a visible field where it stood.
struct PivotLayoutRow {
    int itemIndex = 0; // the field's position in the grid's list, hidden fields counted
    QString id;
    int area = 0; // PivotArea as stored
    int areaIndex = 0;
};

class PivotModel {
public:
    PivotModel() = default;
    explicit PivotModel(QList<PivotField> fields);

    const QList<PivotField> &fields() const { return fields_; }
    qsizetype size() const { return fields_.size(); }
    // The field of the identifier (exact) or the caption (case-insensitive); null when none.
    PivotField *field(const QString &id);
    const PivotField *field(const QString &id) const;
    PivotField *fieldByCaption(const QString &caption);

    void place(const QString &id, PivotArea area, int areaIndex, bool visible = true);
    // Every field but the control field to the filter area at its position, hidden; the control
    // field to the data area, shown (the start of a new analysis).
    void resetToFilters();
    void setAllVisible(bool visible);

    // The visible fields of an area, by area index (then position).
    QList<const PivotField *> inArea(PivotArea area) const;
    // The row field at index 0: the one "Ordenar campo" offers; null when the row area is empty.
    const PivotField *firstRowField() const;
    // Sorts the field whose caption is `caption`; false when there is none.
    bool sortByCaption(const QString &caption, bool descending);

    // The visible fields as layout rows, in grid order.
    QList<PivotLayoutRow> layoutRows() const;
    // Each field takes its row (area, index, shown); a field without a row goes to the filter
    // area at index 0, hidden. Rows naming unknown identifiers or areas are left out.
    void applyLayout(const QList<PivotLayoutRow> &rows);

private:
    QList<PivotField> fields_;
};

// The grid the model shows over the result's rows, as a table: the row fields' values (one
// line per distinct combination, sorted as each row field asks), then for each distinct
// combination of the column fields' values and each data field a column holding the sum of that
// data field (texts: the first value met). No totals.
struct PivotTable {
    QStringList headers;     // row fields' captions, then "<column values> - <data caption>"
    QList<QVariantList> rows;
    QStringList masks;       // per column: the data field's display format, empty for keys
};

PivotTable buildPivotTable(const PivotModel &model, const QStringList &columns,
                           const QList<QVariantList> &rows);

} // namespace tarvo::report
