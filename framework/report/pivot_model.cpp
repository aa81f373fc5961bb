/*
 * Holds the layout of a pivot grid (the area, order, sorting and folding of its fields) and
 * computes the table that layout gives for a set of raw rows. buildPivotTable takes the visible
 * fields of each area, has gather() add the rows into Stats cells keyed by the joined texts of
 * their row and column values, sorts the keys and writes one line per row key. Grand totals come
 * last, in two passes: addGrandTotals sums the finished cells, then summariseTotals replaces the
 * totals that a sum of cells cannot give.
 */
#include "framework/report/pivot_model.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace tarvo::report {

PivotModel::PivotModel(QList<PivotField> fields) : fields_(std::move(fields)) {}

// Returns the model's own field, so a change through the pointer changes the layout; nullptr when
// no field has the id.
PivotField *PivotModel::field(const QString &id)
{
    for (PivotField &f : fields_) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

const PivotField *PivotModel::field(const QString &id) const
{
    // The search changes nothing, so both overloads can share it; the result is const again on
    // return.
    return const_cast<PivotModel *>(this)->field(id);
}

// Case is ignored, and of two fields with the same caption the first in the list is found.
PivotField *PivotModel::fieldByCaption(const QString &caption)
{
    for (PivotField &f : fields_) {
        if (f.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// Any member moves the whole group, in the group's order and not starting from `id`: with the
// group a, b, c, placing b at 2 gives a 2, b 3 and c 4. A control field stays in the data area
// whatever area is asked for. Fields already there are not renumbered; inArea settles equal
// indexes.
void PivotModel::place(const QString &id, PivotArea area, int areaIndex, bool visible)
{
    // A grouped field brings its group along, one index after the other.
    const QStringList group = groupOf(id);
    for (int j = 0; j < group.size(); ++j) {
        if (PivotField *f = field(group[j])) {
            f->area = f->control ? PivotArea::Data : area;
            f->areaIndex = areaIndex + j;
            f->visible = visible;
        }
    }
}

// Non-control fields go hidden to the filter area, numbered by their place in the list, while a
// control field stays visible at the head of the data area. Groups, folds and sorts by summary are
// left as they are.
void PivotModel::resetToFilters()
{
    for (int i = 0; i < fields_.size(); ++i) {
        PivotField &f = fields_[i];
        f.descending = false;
        if (f.control) {
            f.area = PivotArea::Data;
            f.areaIndex = 0;
            f.visible = true;
        } else {
            f.area = PivotArea::Filter;
            f.areaIndex = i;
            f.visible = false;
        }
    }
}

void PivotModel::setAllVisible(bool visible)
{
    for (PivotField &f : fields_)
        f.visible = visible;
}

// Only visible fields count. The sort is stable, so fields sharing an areaIndex keep the order of
// the field list. The pointers lead into the model's list and hold only while that list is
// unchanged.
QList<const PivotField *> PivotModel::inArea(PivotArea area) const
{
    QList<const PivotField *> out;
    for (const PivotField &f : fields_) {
        if (f.visible && f.area == area)
            out.append(&f);
    }
    std::stable_sort(out.begin(), out.end(), [](const PivotField *a, const PivotField *b) {
        return a->areaIndex < b->areaIndex;
    });
    return out;
}

const PivotField *PivotModel::firstRowField() const
{
    const QList<const PivotField *> rows = inArea(PivotArea::Row);
    return rows.isEmpty() ? nullptr : rows.first();
}

bool PivotModel::sortByCaption(const QString &caption, bool descending)
{
    PivotField *f = fieldByCaption(caption);
    if (!f)
        return false;
    f->descending = descending;
    return true;
}

// Keeps the data field's id, which addSortSummaries later resolves to a column. Both captions must
// be found before anything changes. The kind of summary compared is the row field's own
// sortSummary.
bool PivotModel::sortBySummary(const QString &rowCaption, const QString &dataCaption)
{
    PivotField *row = fieldByCaption(rowCaption);
    const PivotField *data = fieldByCaption(dataCaption);
    if (!row || !data)
        return false;
    row->sortBySummaryOf = data->id;
    return true;
}

// An empty caption switches that total off: addGrandTotals tests the text itself.
void PivotModel::setGrandTotals(const QString &columnTotal, const QString &rowTotal)
{
    columnTotal_ = columnTotal;
    rowTotal_ = rowTotal;
}

// A key holds the values of the first row fields, outermost first. It is taken out of both lists
// before it enters one, so it is never folded and unfolded at once. The unfolded list is needed
// because a field may start folded, and then only a recorded choice keeps one of its groups open.
void PivotModel::setCollapsed(const QStringList &key, bool collapsed)
{
    collapsed_.removeAll(key);
    expanded_.removeAll(key);
    if (key.isEmpty())
        return;
    if (collapsed)
        collapsed_.append(key);
    else
        expanded_.append(key);
}

// The user's choice comes first, then the default of the field at the key's last level: with three
// row fields, a key of two values asks the second field. A key as long as the row fields has
// nothing beneath it to hide, so no default folds it.
bool PivotModel::isCollapsed(const QStringList &key) const
{
    if (collapsed_.contains(key))
        return true;
    if (key.isEmpty() || expanded_.contains(key))
        return false;
    const QList<const PivotField *> rows = inArea(PivotArea::Row);
    return key.size() < rows.size() && startsFolded(*rows[key.size() - 1]);
}

// Drops the recorded choices of both axes, so each group falls back on what startsFolded says of
// its field.
void PivotModel::expandAll()
{
    collapsed_.clear();
    expanded_.clear();
    columnCollapsed_.clear();
    columnExpanded_.clear();
}

// Takes the ids out of their earlier groups first, so that a field belongs to one group at a time,
// and dissolves groups left with fewer than two members. With the groups a, b and c, d, e,
// grouping b and c leaves d, e and adds b, c. A single id is merely released from its group.
void PivotModel::groupFields(const QStringList &ids)
{
    for (QStringList &g : groups_) {
        for (const QString &id : ids)
            g.removeAll(id);
    }
    groups_.removeIf([](const QStringList &g) { return g.size() < 2; });
    if (ids.size() > 1)
        groups_.append(ids);
}

// A field without a group comes back as a list of itself, so callers such as place need no special
// case.
QStringList PivotModel::groupOf(const QString &id) const
{
    for (const QStringList &g : groups_) {
        if (g.contains(id))
            return g;
    }
    return {id};
}

// Besides its own flag, the first field of a group takes on the flag of any member, so a group
// with one folded member starts folded from its head. The other members answer for themselves
// alone.
bool PivotModel::startsFolded(const PivotField &f) const
{
    if (f.collapsed)
        return true;
    const QStringList group = groupOf(f.id);
    if (group.size() < 2 || group.first() != f.id)
        return false;
    return std::any_of(group.begin(), group.end(), [this](const QString &id) {
        const PivotField *m = field(id);
        return m && m->collapsed;
    });
}

// Works as setCollapsed does, on the lists kept for column keys.
void PivotModel::setColumnCollapsed(const QStringList &key, bool collapsed)
{
    columnCollapsed_.removeAll(key);
    columnExpanded_.removeAll(key);
    if (key.isEmpty())
        return;
    if (collapsed)
        columnCollapsed_.append(key);
    else
        columnExpanded_.append(key);
}

// Same precedence as isCollapsed: recorded fold, recorded unfold, then the column field's default.
bool PivotModel::isColumnCollapsed(const QStringList &key) const
{
    if (columnCollapsed_.contains(key))
        return true;
    if (key.isEmpty() || columnExpanded_.contains(key))
        return false;
    const QList<const PivotField *> cols = inArea(PivotArea::Column);
    return key.size() < cols.size() && startsFolded(*cols[key.size() - 1]);
}

// Hidden fields are left out, which applyLayout reads back as hidden, so the two methods mirror
// each other.
QList<PivotLayoutRow> PivotModel::layoutRows() const
{
    QList<PivotLayoutRow> out;
    for (int i = 0; i < fields_.size(); ++i) {
        const PivotField &f = fields_[i];
        if (f.visible)
            out.append({i, f.id, static_cast<int>(f.area), f.areaIndex});
    }
    return out;
}

// Fields are matched by id, and the first usable row for an id wins. A row whose area lies outside
// 0 to 3 is passed over, so the cast below never sees it. A field without a usable row is hidden
// in the filter area, and rows for unknown ids have no effect.
void PivotModel::applyLayout(const QList<PivotLayoutRow> &rows)
{
    for (PivotField &f : fields_) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&f](const PivotLayoutRow &r) {
            return r.id == f.id && r.area >= 0 && r.area <= 3;
        });
        if (it == rows.end()) {
            f.area = PivotArea::Filter;
            f.areaIndex = 0;
            f.visible = false;
        } else {
            f.area = static_cast<PivotArea>(it->area);
            f.areaIndex = it->areaIndex;
            f.visible = true;
        }
    }
}

namespace {

// Null and empty text give the same key, so their rows fall into one group.
QString keyText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// Gives at most n texts, fewer when the list is shorter.
QStringList keyTexts(const QVariantList &vs, qsizetype n)
{
    QStringList out;
    for (qsizetype i = 0; i < n && i < vs.size(); ++i)
        out.append(keyText(vs[i]));
    return out;
}

// Column totals are added before the total row, so that the total row also covers them and fills
// the corner cell. Expects the lines and headers of `out` to be complete, with the data fields
// repeating in the same order for each column value.
void addGrandTotals(const PivotModel &model, qsizetype dataCount, bool columnFields,
                    PivotTable &out)
{
    // Taken before total columns are appended, so the sums below do not include the totals
    // themselves.
    const qsizetype width = out.headers.size();
    const qsizetype first = out.rowFieldCount;
    // Without column fields each data field has a single column, which a total would only repeat.
    // The width test makes sure the headers read below exist.
    if (!model.columnGrandTotal().isEmpty() && dataCount > 0 && columnFields &&
        width > first) {
        // One total per data field: the sum of its cells across the column values.
        for (qsizetype d = 0; d < dataCount; ++d) {
            // Takes the field's caption off a header: "2023 - Sales" gives "Sales".
            const QString caption = out.headers[first + d].section(QStringLiteral(" - "), -1);
            out.headers.append(dataCount == 1 ? model.columnGrandTotal()
                                              : model.columnGrandTotal() +
                                                    QStringLiteral(" - ") + caption);
            out.masks.append(out.masks.value(first + d));
            out.totalColumns.append(true);
        }
        for (QVariantList &line : out.rows) {
            for (qsizetype d = 0; d < dataCount; ++d) {
                QVariant sum;
                // Steps from one column value to the next for the same data field. With two row
                // fields, two data fields and three column values, width is 8 and the second field
                // (d = 1) sums columns 3, 5 and 7. The sum stays null, and the cell empty, when
                // none of them holds a number.
                for (qsizetype c = first + d; c < width; c += dataCount) {
                    if (isNumber(line[c]))
                        sum = sum.toDouble() + line[c].toDouble();
                }
                line.append(sum);
            }
        }
    }
    // Sums down every column after the row fields; texts are skipped, and a column without numbers
    // gets an empty total.
    if (!model.rowGrandTotal().isEmpty() && dataCount > 0 && !out.rows.isEmpty()) {
        QVariantList total(out.headers.size());
        total[0] = model.rowGrandTotal();
        for (qsizetype c = first; c < out.headers.size(); ++c) {
            QVariant sum;
            for (const QVariantList &line : std::as_const(out.rows)) {
                if (isNumber(line[c]))
                    sum = sum.toDouble() + line[c].toDouble();
            }
            total[c] = sum;
        }
        out.rows.append(total);
        out.totalRows.append(true);
        out.collapsedLevel.append(-1);
    }
}

} // namespace

namespace {

// Where the keys of one area fold: the groups the user folded or unfolded, and per level
// whether its field starts folded.
struct Folds {
    // Both point at lists the model owns, so a Folds must not outlive the model or a change to its
    // folds.
    const QList<QStringList> *folded = nullptr;
    const QList<QStringList> *unfolded = nullptr;
    QList<bool> starts;
    // Lets levelOf return at once when nothing can be folded.
    bool any = false;

    // The shallowest folded group holding the key: how many fields it keeps; -1 for none.
    int levelOf(const QStringList &texts) const
    {
        if (!any)
            return -1;
        // Shorter keys are tried first, so an outer fold hides the state of the folds inside it:
        // with "South" folded, the key South, Lima, Shop 1 gives 1 even if South, Lima is folded
        // too. The full key is never tried, since there is nothing below it.
        for (qsizetype n = 1; n < texts.size(); ++n) {
            const QStringList key = texts.mid(0, n);
            if (folded->contains(key) || (starts.value(n - 1) && !unfolded->contains(key)))
                return static_cast<int>(n);
        }
        return -1;
    }
};

Folds foldsOf(const PivotModel &model, const QList<const PivotField *> &fields,
              const QList<QStringList> &folded, const QList<QStringList> &unfolded)
{
    // Unfolded keys only undo a default, so they do not set `any` by themselves.
    Folds f{&folded, &unfolded, {}, !folded.isEmpty()};
    for (const PivotField *field : fields) {
        f.starts.append(model.startsFolded(*field));
        f.any = f.any || f.starts.last();
    }
    return f;
}

// One data field's summary over some rows. `cell` is the sum as the grid always kept it
// (texts: the first value met); the rest serve the other summaries.
struct Stats {
    QVariant cell;
    // max and min mean something only once `numbers` is above zero.
    double sum = 0, max = 0, min = 0;
    // `numbers` counts the values added as numeric, `values` those that were not null; texts raise
    // only the second.
    qint64 numbers = 0, values = 0;

    void add(const QVariant &v, bool numeric)
    {
        if (!v.isNull())
            ++values;
        // Keeps the first value that is not null; later texts leave the cell alone.
        if (!numeric) {
            if (cell.isNull())
                cell = v;
            return;
        }
        const double x = v.toDouble();
        cell = cell.toDouble() + x;
        // The first number replaces the initial 0, which would otherwise win over negatives: -5
        // then -3 gives a max of -3, not 0.
        max = numbers == 0 ? x : std::max(max, x);
        min = numbers == 0 ? x : std::min(min, x);
        sum += x;
        ++numbers;
    }
    QVariant value(PivotSummary kind) const
    {
        if (kind == PivotSummary::Count)
            return QVariant::fromValue<qlonglong>(values);
        // Without numbers, Average, Max and Min fall back on the cell, so a text field still shows
        // its first text.
        if (kind == PivotSummary::Sum || numbers == 0)
            return cell;
        if (kind == PivotSummary::Average)
            return sum / static_cast<double>(numbers);
        return kind == PivotSummary::Max ? max : min;
    }
    // What a sort by this summary compares (a missing value counting as 0).
    double order(PivotSummary kind) const
    {
        // Count reads `numbers` here, whereas value() reads `values`: addSortSummaries adds
        // everything as numeric, so this is the number of rows, nulls included.
        switch (kind) {
        case PivotSummary::Count:
            return static_cast<double>(numbers);
        case PivotSummary::Average:
            return numbers == 0 ? 0.0 : sum / static_cast<double>(numbers);
        case PivotSummary::Max:
            return max;
        case PivotSummary::Min:
            return min;
        case PivotSummary::Sum:
            break;
        }
        return sum;
    }
};

using SortSummaries = QList<QHash<QString, Stats>>; // per field level: group key -> summary

// Adds the row's value of each level's sort field to its group's summary.
void addSortSummaries(const PivotModel &model, const QStringList &columns,
                      const QList<const PivotField *> &fields, const QStringList &texts,
                      const QVariantList &row, SortSummaries &out)
{
    // A group is known by its values down to this level, so "Centre" under two cities has two
    // summaries. A level with no sort field, or whose column is not in the result, keeps an empty
    // hash, which compareKeys takes as no sort by summary.
    for (int i = 0; i < fields.size(); ++i) {
        const PivotField *by = fields[i]->sortBySummaryOf.isEmpty()
                                   ? nullptr
                                   : model.field(fields[i]->sortBySummaryOf);
        const qsizetype c = by ? columns.indexOf(by->column) : -1;
        if (c >= 0)
            out[i][texts.mid(0, i + 1).join(QChar(0x1f))].add(row.value(c), true);
    }
}

// Level by level: the sort summary when the field has one, then the values (numbers as
// numbers, texts by the locale), each field ascending or descending.
int compareKeys(const QList<const PivotField *> &fields, const SortSummaries &summaries,
                const QVariantList &a, const QVariantList &b, const QCollator &collator)
{
    // The first level that differs decides, in that field's own direction. Groups with equal
    // summaries are then told apart by their values, so that two groups of the same total do not
    // mix their lines. With summaries 100 and 250, c is -1; a descending field turns it into 1 and
    // the 250 comes first.
    for (int i = 0; i < fields.size() && i < a.size() && i < b.size(); ++i) {
        const QVariant &x = a[i], &y = b[i];
        int c = 0;
        if (!summaries[i].isEmpty()) {
            const double sx = summaries[i].value(keyTexts(a, i + 1).join(QChar(0x1f)))
                                  .order(fields[i]->sortSummary);
            const double sy = summaries[i].value(keyTexts(b, i + 1).join(QChar(0x1f)))
                                  .order(fields[i]->sortSummary);
            c = sx < sy ? -1 : sx > sy;
        }
        // Numbers are compared as numbers only when both sides are; a number against a text is
        // compared as text.
        if (c == 0 && isNumber(x) && isNumber(y))
            c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble();
        else if (c == 0)
            c = collator.compare(keyText(x), keyText(y));
        if (c != 0)
            return fields[i]->descending ? -c : c;
    }
    return 0;
}

// The grid's figures gathered from the result's rows.
struct Gathered {
    // In the order the rows first gave them, until buildPivotTable sorts them.
    QList<QVariantList> rowKeys;
    QHash<QString, int> rowLevel; // row key -> fold level (-1 none)
    QStringList colKeys;
    QHash<QString, QStringList> colParts; // column key -> the values it shows
    QHash<QString, int> colLevel;
    QHash<QString, QHash<QString, QList<Stats>>> cells; // row key -> column key -> per data field
    // The raw rows of each line, each column and the whole, for summaries other than sums.
    QHash<QString, QList<Stats>> lineTotals, columnTotals;
    QList<Stats> total;
    SortSummaries rowSorts, colSorts;
};

// The separator keeps value boundaries apart: "ab", "c" and "a", "bc" give different keys. The
// hashes filled by gather are read back through this same joining.
QString joinKey(const QVariantList &vs)
{
    QStringList parts;
    for (const QVariant &v : vs)
        parts.append(keyText(v));
    return parts.join(QChar(0x1f));
}

// Numbers are summed, and so is any value of a field with a number format.
bool isSummed(const PivotField *f, const QVariant &v)
{
    // Under a mask the text "12.5" is therefore added as 12.5, while without one it would be kept
    // as a text.
    return isNumber(v) || (!v.isNull() && !f->mask.isEmpty());
}

// One pass over the raw rows. Each row is reduced to a row key and a column key, shortened where a
// fold applies, and its data values are added to the cell where the two meet.
Gathered gather(const PivotModel &model, const QStringList &columns,
                const QList<QVariantList> &rows, const QList<const PivotField *> &rowFields,
                const QList<const PivotField *> &colFields,
                const QList<const PivotField *> &dataFields, const Folds &rowFolds,
                const Folds &colFolds)
{
    Gathered g;
    g.rowSorts.resize(rowFields.size());
    g.colSorts.resize(colFields.size());
    // An average, count or extreme of the whole cannot be had from finished cells by adding:
    // averages of 10 over one row and 20 over three make 17.5 overall, not 30. The raw totals are
    // collected only when some data field needs them.
    const bool rawTotals = std::any_of(dataFields.begin(), dataFields.end(),
                                       [](const PivotField *f) {
                                           return f->summary != PivotSummary::Sum;
                                       });
    // Positions are looked up once, not per row; a row or column field missing from the result
    // gets -1 and yields empty key values.
    QList<qsizetype> rowCols, colCols, dataCols;
    for (const PivotField *f : rowFields)
        rowCols.append(columns.indexOf(f->column));
    for (const PivotField *f : colFields)
        colCols.append(columns.indexOf(f->column));
    for (const PivotField *f : dataFields)
        dataCols.append(columns.indexOf(f->column));
    // An accumulator gets its one Stats per data field when first used.
    const auto add = [&](QList<Stats> &acc, const QVariantList &row) {
        if (acc.isEmpty())
            acc.resize(dataFields.size());
        for (int d = 0; d < dataFields.size(); ++d) {
            const QVariant v = row.value(dataCols[d]);
            acc[d].add(v, isSummed(dataFields[d], v));
        }
    };
    for (const QVariantList &row : rows) {
        QVariantList rk;
        for (const qsizetype c : std::as_const(rowCols))
            rk.append(c >= 0 ? row.value(c) : QVariant());
        // Taken before the key is shortened: the fold test and the sort summaries need the values
        // of all levels.
        const QStringList rowTexts = keyTexts(rk, rk.size());
        addSortSummaries(model, columns, rowFields, rowTexts, row, g.rowSorts);
        // A row of a collapsed group counts in the group's one line.
        const int level = rowFolds.levelOf(rowTexts);
        // Blanking the deeper values gives all rows of the group the same key: South, Lima and
        // South, Cusco both become South and an empty value when South is folded.
        if (level > 0) {
            for (qsizetype i = level; i < rk.size(); ++i)
                rk[i] = QVariant();
        }
        const QString rkText = joinKey(rk);
        if (!g.rowLevel.contains(rkText)) {
            g.rowLevel.insert(rkText, level);
            g.rowKeys.append(rk);
        }
        // Without column fields the key is the empty text, and all rows meet in that one column.
        QStringList colTexts;
        for (const qsizetype c : std::as_const(colCols))
            colTexts.append(keyText(c >= 0 ? row.value(c) : QVariant()));
        addSortSummaries(model, columns, colFields, colTexts, row, g.colSorts);
        // A folded column value stands for the values under it.
        const int colLevel = colFolds.levelOf(colTexts);
        const QStringList kept = colLevel > 0 ? colTexts.mid(0, colLevel) : colTexts;
        // The end mark tells a folded group from an open key that reads the same, such as the
        // single value "A / B" and the values "A" and "B". Headers are built from colParts, so the
        // mark does not show.
        const QString ck =
            kept.join(QStringLiteral(" / ")) + (colLevel > 0 ? QString(QChar(0x1d)) : QString());
        if (!g.colParts.contains(ck)) {
            g.colParts.insert(ck, kept);
            g.colLevel.insert(ck, colLevel);
            g.colKeys.append(ck);
        }
        add(g.cells[rkText][ck], row);
        if (rawTotals) {
            add(g.lineTotals[rkText], row);
            add(g.columnTotals[ck], row);
            add(g.total, row);
        }
    }
    return g;
}

// The grand totals of the data fields that are not plain sums: their summary over the raw rows
// (a custom total stays empty).
void summariseTotals(const QList<const PivotField *> &dataFields, const Gathered &g,
                     const QList<QString> &lineKeys, PivotTable &out)
{
    const qsizetype n = dataFields.size();
    const qsizetype first = out.rowFieldCount;
    // Total columns follow the data columns: two row fields, three column values and two data
    // fields put the first one at 2 + 3 * 2 = 8. The flag is checked as well, because
    // addGrandTotals may have added none.
    const qsizetype totalCol = first + g.colKeys.size() * n;
    const bool totalColumns = out.headers.size() >= totalCol + n && n > 0 &&
                              out.totalColumns.value(totalCol);
    const auto valueOf = [&](const QList<Stats> &acc, qsizetype d) {
        if (dataFields[d]->customTotal)
            return QVariant();
        return d < acc.size() ? acc[d].value(dataFields[d]->summary) : QVariant();
    };
    // Plain sums are already right from addGrandTotals and are skipped, unless their total is a
    // custom one to be emptied.
    for (qsizetype d = 0; d < n; ++d) {
        if (dataFields[d]->summary == PivotSummary::Sum && !dataFields[d]->customTotal)
            continue;
        for (qsizetype r = 0; r < out.rows.size(); ++r) {
            QVariantList &line = out.rows[r];
            const bool totalRow = out.totalRows.value(r);
            // In the total row this is the corner cell, taken from the whole; elsewhere the line's
            // key finds its raw totals. lineKeys matches out.rows by index, the total row coming
            // after the last key.
            if (totalColumns)
                line[totalCol + d] = totalRow ? valueOf(g.total, d)
                                              : valueOf(g.lineTotals.value(lineKeys.value(r)), d);
            if (!totalRow)
                continue;
            for (qsizetype k = 0; k < g.colKeys.size(); ++k)
                line[first + k * n + d] = valueOf(g.columnTotals.value(g.colKeys[k]), d);
        }
    }
}

} // namespace

// `columns` names the positions of the values in each row, and fields find their value by column
// name. The result lists row fields first, then the data columns, then any total columns; headers,
// masks, flags and column keys run in parallel, one entry per column.
PivotTable buildPivotTable(const PivotModel &model, const QStringList &columns,
                           const QList<QVariantList> &rows)
{
    const auto indexOf = [&columns](const PivotField *f) { return columns.indexOf(f->column); };
    const QList<const PivotField *> rowFields = model.inArea(PivotArea::Row);
    const QList<const PivotField *> colFields = model.inArea(PivotArea::Column);
    QList<const PivotField *> dataFields;
    for (const PivotField *f : model.inArea(PivotArea::Data)) {
        // Control fields, and data fields whose column the result lacks, get no column in the
        // table.
        if (!f->control && indexOf(f) >= 0)
            dataFields.append(f);
    }
    const Folds rowFolds = foldsOf(model, rowFields, model.collapsed_, model.expanded_);
    const Folds colFolds =
        foldsOf(model, colFields, model.columnCollapsed_, model.columnExpanded_);
    Gathered g = gather(model, columns, rows, rowFields, colFields, dataFields, rowFolds,
                        colFolds);

    QCollator collator;
    // Digits inside texts compare by value, so "Item 2" comes before "Item 10".
    collator.setNumericMode(true);
    const bool colSorted = std::any_of(g.colSorts.begin(), g.colSorts.end(),
                                       [](const auto &h) { return !h.isEmpty(); });
    // Only a sort by summary needs the column values level by level; otherwise the joined key
    // texts are compared whole.
    if (colSorted) {
        std::stable_sort(g.colKeys.begin(), g.colKeys.end(),
                         [&](const QString &a, const QString &b) {
                             QVariantList x, y;
                             for (const QString &p : g.colParts.value(a))
                                 x.append(p);
                             for (const QString &p : g.colParts.value(b))
                                 y.append(p);
                             const int c = compareKeys(colFields, g.colSorts, x, y, collator);
                             // Where all shared levels are equal, the key with fewer values, a
                             // folded one, comes first.
                             return c != 0 ? c < 0 : x.size() < y.size();
                         });
    } else {
        std::sort(g.colKeys.begin(), g.colKeys.end(), [&collator](const QString &a, const QString &b) {
            return collator.compare(a, b) < 0;
        });
    }
    // Keys that compare equal stay in the order in which the rows first brought them.
    std::stable_sort(g.rowKeys.begin(), g.rowKeys.end(),
                     [&](const QVariantList &a, const QVariantList &b) {
                         return compareKeys(rowFields, g.rowSorts, a, b, collator) < 0;
                     });

    PivotTable out;
    out.rowFieldCount = static_cast<int>(rowFields.size());
    for (const PivotField *f : rowFields) {
        out.headers.append(f->caption);
        out.masks.append(QString());
        out.totalColumns.append(false);
    }
    // Puts data field d of column key k at rowFieldCount + k * n + d, n being the number of data
    // fields. The cells below, both total passes and the column keys at the end count on this
    // order.
    for (const QString &ck : std::as_const(g.colKeys)) {
        const QString text = g.colParts.value(ck).join(QStringLiteral(" / "));
        for (const PivotField *f : std::as_const(dataFields)) {
            // With no column fields there is no value to head the column, so the header is the
            // field's caption alone, or the grand total's text and the caption when the model asks
            // for that.
            const QString sobre = colFields.isEmpty() && model.grandTotalOverData()
                                      ? model.columnGrandTotal()
                                      : text;
            out.headers.append(sobre.isEmpty() ? f->caption
                                               : sobre + QStringLiteral(" - ") + f->caption);
            out.masks.append(f->mask);
            out.totalColumns.append(false);
        }
    }
    QList<QString> lineKeys;
    for (const QVariantList &rk : std::as_const(g.rowKeys)) {
        // The line opens with the key's values in their own types, not as texts.
        QVariantList line = rk;
        const QString rkText = joinKey(rk);
        const QHash<QString, QList<Stats>> &byCol = g.cells[rkText];
        for (const QString &ck : std::as_const(g.colKeys)) {
            // A row and column that never met in the data leave an empty cell, even under Count,
            // not a zero.
            const auto it = byCol.constFind(ck);
            for (int d = 0; d < dataFields.size(); ++d)
                line.append(it == byCol.constEnd() ? QVariant()
                                                   : it->value(d).value(dataFields[d]->summary));
        }
        out.rows.append(line);
        out.totalRows.append(false);
        out.collapsedLevel.append(g.rowLevel.value(rkText, -1));
        lineKeys.append(rkText);
    }
    // The order matters: the second pass overwrites cells in the total row and columns that the
    // first one creates.
    addGrandTotals(model, dataFields.size(), !colFields.isEmpty(), out);
    summariseTotals(dataFields, g, lineKeys, out);
    for (qsizetype c = 0; c < out.headers.size(); ++c) {
        // Turns a column back into its column key. With two row fields, two data fields and three
        // keys, column 5 gives (5 - 2) / 2 = 1, the second key; column 8, a total, gives 3, which
        // is past the last key, so it gets an empty key and level -1.
        const qsizetype k = dataFields.isEmpty() || c < out.rowFieldCount
                                ? -1
                                : (c - out.rowFieldCount) / dataFields.size();
        const bool data = k >= 0 && k < g.colKeys.size();
        out.columnKeys.append(data ? g.colParts.value(g.colKeys[k]) : QStringList());
        out.columnCollapsedLevel.append(data ? g.colLevel.value(g.colKeys[k], -1) : -1);
    }
    return out;
}

} // namespace tarvo::report
