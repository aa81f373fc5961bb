#include "framework/report/pivot_model.h"

#include <QCollator>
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
        const QVariantList rk = valuesOf(row, rowFields);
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
                             if (isNumber(x) && isNumber(y))
                                 c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble();
                             else
                                 c = collator.compare(keyText(x), keyText(y));
                             if (c != 0)
                                 return rowFields[i]->descending ? c > 0 : c < 0;
                         }
                         return false;
                     });

    PivotTable out;
    for (const PivotField *f : rowFields) {
        out.headers.append(f->caption);
        out.masks.append(QString());
    }
    for (const QString &ck : std::as_const(colKeys)) {
        for (const PivotField *f : std::as_const(dataFields)) {
            out.headers.append(ck.isEmpty() ? f->caption : ck + QStringLiteral(" - ") + f->caption);
            out.masks.append(f->mask);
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
    }
    return out;
}

} // namespace tarvo::report
