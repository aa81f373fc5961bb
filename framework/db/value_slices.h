#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

namespace tarvo::db {

// Bound values per statement of an IN list: well within what both engines take, and few
// enough statements for a document's or an order's whole list.
constexpr qsizetype kValuesPerStatement = 500;

// "?, ?, …" for `count` bound values.
inline QString placeholderList(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Calls `run(placeholders, values)` for each consecutive slice of at most kValuesPerStatement
// of `values`, so that a statement's IN list binds every value.
template <class T, class Run>
void forEachSlice(const QList<T> &values, const Run &run)
{
    for (qsizetype from = 0; from < values.size(); from += kValuesPerStatement) {
        QVariantList slice;
        for (const T &v : values.mid(from, kValuesPerStatement)) {
            if constexpr (std::is_same_v<T, QVariant>)
                slice << v;
            else
                slice << QVariant::fromValue(v);
        }
        run(placeholderList(slice.size()), slice);
    }
}

} // namespace tarvo::db
