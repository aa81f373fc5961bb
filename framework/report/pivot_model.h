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

// How a data field sums up the rows of a cell or a grand total: always over the result's own
// rows, so an average total is the average of the rows, not of the cells' averages.
enum class PivotSummary { Sum = 0, Count, Average, Max, Min };

struct PivotField {
    QString id;      // "cxdbpvgrdCodProd": never renamed once layouts are saved
    QString column;  // the result column it shows
    QString caption; // "PRIN-Fabricante"
    QString mask;    // display format of a number ("#,0.00;-#,0.00"), empty for text
    PivotArea area = PivotArea::Filter;
    int areaIndex = 0;
    bool visible = false;
    bool descending = false; // sort of a row field
    // A row or column field's values ordered by the summary (sortSummary) of this data field,
    // not by the values themselves.
    QString sortBySummaryOf;
    bool control = false;    // the control field: data area only, keeps one cell in the grid

    PivotSummary summary = PivotSummary::Sum;     // a data field's cells and totals
    PivotSummary sortSummary = PivotSummary::Sum; // what sortBySummaryOf orders by
    // A row or column field whose values start folded: the fields after it in its area are
    // summed into each of its values until the user unfolds one.
    bool collapsed = false;
    // A data field whose grand totals are a custom summary nobody computes: they stay empty.
    bool customTotal = false;
};

// One saved layout row: a visible field where it stood.
struct PivotLayoutRow {
    int itemIndex = 0; // the field's position in the grid's list, hidden fields counted
    QString id;
    int area = 0; // PivotArea as stored
    int areaIndex = 0;
};

struct PivotTable;
class PivotModel;
PivotTable buildPivotTable(const PivotModel &model, const QStringList &columns,
                           const QList<QVariantList> &rows);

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

    // Orders the row field of caption `rowCaption` by the summary of the data field of caption
    // `dataCaption` (both case-insensitive); false when either is missing.
    bool sortBySummary(const QString &rowCaption, const QString &dataCaption);

    // The grand totals: a column "<columnTotal>" after the column fields' values (when there
    // are column fields) and a last row "<rowTotal>"; none while the texts are empty.
    void setGrandTotals(const QString &columnTotal, const QString &rowTotal);
    const QString &columnGrandTotal() const { return columnTotal_; }
    // With no column fields the data columns are themselves the grand total: on, their headers
    // read "<columnTotal> - <data caption>" ("Totais - Quantidade"); off, the caption alone.
    void setGrandTotalOverData(bool on) { totalOverData_ = on; }
    bool grandTotalOverData() const { return totalOverData_; }
    const QString &rowGrandTotal() const { return rowTotal_; }

    // A group of the row fields collapsed to one line: the values of the row fields down to its
    // level (the first `key.size()` row fields), summed over the group. The state stays with the
    // values, so it holds after the data is fetched again and travels into the export.
    void setCollapsed(const QStringList &key, bool collapsed);
    bool isCollapsed(const QStringList &key) const;
    // Every group back to its field's start: open, unless the field starts folded.
    void expandAll();

    // Grouped fields move together: placing one places the whole group, in the group's order,
    // from that index. A group with a collapsed field starts folded at its first field.
    void groupFields(const QStringList &ids);
    // The group of the field (its identifiers in order); the field alone when it has none.
    QStringList groupOf(const QString &id) const;
    // Whether the field's values start folded (its own flag, or its group's).
    bool startsFolded(const PivotField &f) const;
    // The column fields' values down to a level, folded or unfolded as for the row groups.
    void setColumnCollapsed(const QStringList &key, bool collapsed);
    bool isColumnCollapsed(const QStringList &key) const;

    // The visible fields as layout rows, in grid order.
    QList<PivotLayoutRow> layoutRows() const;
    // Each field takes its row (area, index, shown); a field without a row goes to the filter
    // area at index 0, hidden. Rows naming unknown identifiers or areas are left out.
    void applyLayout(const QList<PivotLayoutRow> &rows);

private:
    friend PivotTable buildPivotTable(const PivotModel &, const QStringList &,
                                      const QList<QVariantList> &);
    QList<PivotField> fields_;
    QString columnTotal_, rowTotal_;
    bool totalOverData_ = false;
    QList<QStringList> collapsed_;
    QList<QStringList> expanded_; // groups unfolded of a field that starts folded
    QList<QStringList> columnCollapsed_, columnExpanded_;
    QList<QStringList> groups_;
};

// The grid the model shows over the result's rows, as a table: the row fields' values (one
// line per distinct combination, sorted as each row field asks), then for each distinct
// combination of the column fields' values and each data field a column holding the summary of
// that data field (texts: the first value met). Collapsed groups show as one line (folded column
// values as one column); the grand totals are there when the model asks for them.
struct PivotTable {
    QStringList headers;     // row fields' captions, then "<column values> - <data caption>"
    QList<QVariantList> rows;
    QStringList masks;       // per column: the data field's display format, empty for keys
    int rowFieldCount = 0;   // the leading key columns
    QList<bool> totalColumns; // per column: a grand-total column (shown bold)
    QList<bool> totalRows;    // per row: the grand-total row (shown bold)
    QList<int> collapsedLevel; // per row: the row fields it keeps when collapsed, else -1
    // Per column: the column fields' values it stands for (down to its fold), empty for the
    // row fields' and the grand-total columns; and the column fields it keeps when folded, or -1.
    QList<QStringList> columnKeys;
    QList<int> columnCollapsedLevel;
};

PivotTable buildPivotTable(const PivotModel &model, const QStringList &columns,
                           const QList<QVariantList> &rows);

} // namespace tarvo::report
