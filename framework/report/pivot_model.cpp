#include "framework/report/pivot_model.h"

#include <QCollator>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace tarvo::report {

PivotModel::PivotModel(QList<PivotField> fields) : fields_(std::move(fields)) {}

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
    return const_cast<PivotModel *>(this)->field(id);
}

PivotField *PivotModel::fieldByCaption(const QString &caption)
{
    for (PivotField &f : fields_) {
        if (f.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

void PivotModel::place(const QString &id, PivotArea area, int areaIndex, bool visible)
{
    if (PivotField *f = field(id)) {
        f->area = f->control ? PivotArea::Data : area;
        f->areaIndex = areaIndex;
        f->visible = visible;
    }
}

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

bool PivotModel::sortBySummary(const QString &rowCaption, const QString &dataCaption)
{
    PivotField *row = fieldByCaption(rowCaption);
    const PivotField *data = fieldByCaption(dataCaption);
    if (!row || !data)
        return false;
    row->sortBySummaryOf = data->id;
    return true;
}

void PivotModel::setGrandTotals(const QString &columnTotal, const QString &rowTotal)
{
    columnTotal_ = columnTotal;
    rowTotal_ = rowTotal;
}

void PivotModel::setCollapsed(const QStringList &key, bool collapsed)
{
    collapsed_.removeAll(key);
    if (collapsed && !key.isEmpty())
        collapsed_.append(key);
}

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

QStringList keyTexts(const QVariantList &vs, qsizetype n)
{
    QStringList out;
    for (qsizetype i = 0; i < n && i < vs.size(); ++i)
        out.append(keyText(vs[i]));
    return out;
}

// The shallowest collapsed group holding the key: how many row fields it keeps; -1 for none.
int collapsedLevelOf(const PivotModel &model, const QVariantList &key)
{
    for (qsizetype n = 1; n < key.size(); ++n) {
        if (model.isCollapsed(keyTexts(key, n)))
            return static_cast<int>(n);
    }
    return -1;
}

void addGrandTotals(const PivotModel &model, qsizetype dataCount, bool columnFields,
                    PivotTable &out)
{
    const qsizetype width = out.headers.size();
    const qsizetype first = out.rowFieldCount;
    if (!model.columnGrandTotal().isEmpty() && dataCount > 0 && columnFields &&
        width > first) {
        // One total per data field: the sum of its cells across the column values.
        for (qsizetype d = 0; d < dataCount; ++d) {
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
                for (qsizetype c = first + d; c < width; c += dataCount) {
                    if (isNumber(line[c]))
                        sum = sum.toDouble() + line[c].toDouble();
                }
                line.append(sum);
            }
        }
    }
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

PivotTable buildPivotTable(const PivotModel &model, const QStringList &columns,
                           const QList<QVariantList> &rows)
{
    const auto indexOf = [&columns](const PivotField *f) { return columns.indexOf(f->column); };
    const QList<const PivotField *> rowFields = model.inArea(PivotArea::Row);
    const QList<const PivotField *> colFields = model.inArea(PivotArea::Column);
    QList<const PivotField *> dataFields;
    for (const PivotField *f : model.inArea(PivotArea::Data)) {
        if (!f->control && indexOf(f) >= 0)
            dataFields.append(f);
    }

    // Distinct row keys and column keys, each with its values.
    QList<QVariantList> rowKeys;
    QMap<QString, int> rowIndex;
    QStringList colKeys;
    QMap<QString, QMap<QString, QVariantList>> cells; // row key -> col key -> data values
    // Per row field sorted by a summary: the sum of that data field per group of its level.
    QList<QHash<QString, double>> summaries(rowFields.size());
    const auto valuesOf = [&](const QVariantList &row, const QList<const PivotField *> &fs) {
        QVariantList out;
        for (const PivotField *f : fs) {
            const qsizetype c = indexOf(f);
            out.append(c >= 0 ? row.value(c) : QVariant());
        }
        return out;
    };
    const auto join = [](const QVariantList &vs) {
        QStringList parts;
        for (const QVariant &v : vs)
            parts.append(keyText(v));
        return parts.join(QChar(0x1f));
    };
    for (const QVariantList &row : rows) {
        QVariantList rk = valuesOf(row, rowFields);
        for (int i = 0; i < rowFields.size(); ++i) {
            const PivotField *by = rowFields[i]->sortBySummaryOf.isEmpty()
                                       ? nullptr
                                       : model.field(rowFields[i]->sortBySummaryOf);
            if (by && indexOf(by) >= 0)
                summaries[i][keyTexts(rk, i + 1).join(QChar(0x1f))] +=
                    row.value(indexOf(by)).toDouble();
        }
        // A row of a collapsed group counts in the group's one line.
        const int level = collapsedLevelOf(model, rk);
        if (level > 0) {
            for (qsizetype i = level; i < rk.size(); ++i)
                rk[i] = QVariant();
        }
        const QString rkText = join(rk);
        if (!rowIndex.contains(rkText)) {
            rowIndex.insert(rkText, static_cast<int>(rowKeys.size()));
            rowKeys.append(rk);
        }
        QStringList colParts;
        for (const QVariant &v : valuesOf(row, colFields))
            colParts.append(keyText(v));
        const QString ck = colParts.join(QStringLiteral(" / "));
        if (!colKeys.contains(ck))
            colKeys.append(ck);
        QVariantList &acc = cells[rkText][ck];
        if (acc.isEmpty())
            acc = QVariantList(dataFields.size());
        for (int d = 0; d < dataFields.size(); ++d) {
            const QVariant v = row.value(indexOf(dataFields[d]));
            if (isNumber(v) || (!v.isNull() && !dataFields[d]->mask.isEmpty()))
                acc[d] = acc[d].toDouble() + v.toDouble();
            else if (acc[d].isNull())
                acc[d] = v;
        }
    }

    QCollator collator;
    collator.setNumericMode(true);
    std::sort(colKeys.begin(), colKeys.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    std::stable_sort(rowKeys.begin(), rowKeys.end(),
                     [&](const QVariantList &a, const QVariantList &b) {
                         for (int i = 0; i < rowFields.size(); ++i) {
                             const QVariant &x = a[i], &y = b[i];
                             int c = 0;
                             if (!summaries[i].isEmpty()) {
                                 const double sx = summaries[i].value(
                                     keyTexts(a, i + 1).join(QChar(0x1f)));
                                 const double sy = summaries[i].value(
                                     keyTexts(b, i + 1).join(QChar(0x1f)));
                                 c = sx < sy ? -1 : sx > sy;
                             }
                             if (c == 0 && isNumber(x) && isNumber(y))
                                 c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble();
                             else if (c == 0)
                                 c = collator.compare(keyText(x), keyText(y));
                             if (c != 0)
                                 return rowFields[i]->descending ? c > 0 : c < 0;
                         }
                         return false;
                     });

    PivotTable out;
    out.rowFieldCount = static_cast<int>(rowFields.size());
    for (const PivotField *f : rowFields) {
        out.headers.append(f->caption);
        out.masks.append(QString());
        out.totalColumns.append(false);
    }
    for (const QString &ck : std::as_const(colKeys)) {
        for (const PivotField *f : std::as_const(dataFields)) {
            const QString sobre = colFields.isEmpty() && model.grandTotalOverData()
                                      ? model.columnGrandTotal()
                                      : ck;
            out.headers.append(sobre.isEmpty() ? f->caption
                                               : sobre + QStringLiteral(" - ") + f->caption);
            out.masks.append(f->mask);
            out.totalColumns.append(false);
        }
    }
    for (const QVariantList &rk : std::as_const(rowKeys)) {
        QVariantList line = rk;
        const QMap<QString, QVariantList> &byCol = cells.value(join(rk));
        for (const QString &ck : std::as_const(colKeys)) {
            const QVariantList values = byCol.value(ck);
            for (int d = 0; d < dataFields.size(); ++d)
                line.append(values.value(d));
        }
        out.rows.append(line);
        out.totalRows.append(false);
        out.collapsedLevel.append(collapsedLevelOf(model, rk) > 0 ? collapsedLevelOf(model, rk)
                                                                  : -1);
    }
    addGrandTotals(model, dataFields.size(), !colFields.isEmpty(), out);
    return out;
}

} // namespace tarvo::report
