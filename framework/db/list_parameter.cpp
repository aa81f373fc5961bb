/*
 * Turns filter text into typed values and a matching group of "?" marks. parseListParameter()
 * strips the outer parentheses and passes the inside to the reader for the requested kind;
 * malformed input ends in refuse(), which throws. The resulting list can then be bound as it is
 * or, for integers, reduced to plain codes.
 */
#include "framework/db/list_parameter.h"

#include "framework/core/errors.h"

#include <QStringList>

#include <limits>

namespace tarvo::db {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw Error(u"Parâmetro de lista inválido: "_s + text);
}

// The items of a text list: 'A','B' with '' inside an item standing for one apostrophe.
QStringList quotedItems(const QString &inner, const QString &whole)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = inner.size();
    // Each pass reads one item and returns at the end of the text or steps over a comma. After a
    // trailing comma the next pass finds no apostrophe and refuses.
    while (true) {
        while (i < n && inner.at(i).isSpace())
            ++i;
        if (i >= n || inner.at(i) != u'\'')
            refuse(whole);
        ++i;
        QString item;
        bool closed = false;
        while (i < n) {
            if (inner.at(i) == u'\'') {
                // The doubled apostrophe is tested before the item is closed: 'A''B' yields the
                // single item A'B.
                if (i + 1 < n && inner.at(i + 1) == u'\'') {
                    item += u'\'';
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            item += inner.at(i++);
        }
        if (!closed)
            refuse(whole);
        items << item;
        while (i < n && inner.at(i).isSpace())
            ++i;
        if (i >= n)
            return items;
        if (inner.at(i) != u',')
            refuse(whole);
        ++i;
    }
}

QVariantList integerItems(const QString &inner, const QString &whole)
{
    QVariantList values;
    // split() keeps empty pieces, so "1,,2" reaches the check below and is refused.
    for (const QString &part : inner.split(u',')) {
        const QString item = part.trimmed();
        bool ok = false;
        const qlonglong value = item.toLongLong(&ok);
        // Digits only: toLongLong also takes a sign and blanks we do not want.
        if (!ok || item.isEmpty() || (item.front() != u'-' && !item.front().isDigit()))
            refuse(whole);
        values << value;
    }
    return values;
}

} // namespace

bool ListParameter::holdsAll() const
{
    for (const QVariant &v : values) {
        if (v.typeId() == QMetaType::QString ? v.toString() == u"0"_s : v.toLongLong() == 0)
            return true;
    }
    return false;
}

QList<int> ListParameter::codes() const
{
    QList<int> out;
    // An empty result stands for both an empty list and one holding the "all" code.
    if (holdsAll())
        return out;
    for (const QVariant &v : values) {
        const qlonglong code = v.toLongLong();
        // Checked before the cast, since 3000000000 fits qlonglong but not int.
        if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            refuse(v.toString());
        out << int(code);
    }
    return out;
}

ListParameter parseListParameter(const QString &text, ListKind kind)
{
    QString inner = text.trimmed();
    if (inner.startsWith(u'(')) {
        if (!inner.endsWith(u')'))
            refuse(text);
        inner = inner.mid(1, inner.size() - 2).trimmed();
    } else if (inner.contains(u'(') || inner.contains(u')')) {
        refuse(text);
    }
    ListParameter list;
    if (inner.isEmpty()) {
        // PostgreSQL does not accept IN (), so callers need to test isEmpty() before using this
        // text.
        list.sql = u"()"_s;
        return list;
    }
    list.values = kind == ListKind::Integers ? integerItems(inner, text) : [&] {
        QVariantList values;
        for (const QString &item : quotedItems(inner, text))
            values << item;
        return values;
    }();
    QStringList marks;
    // One mark per value keeps the text and the bindings in step: three values give (?,?,?).
    for (qsizetype i = 0; i < list.values.size(); ++i)
        marks << u"?"_s;
    list.sql = u"("_s + marks.join(u',') + u")"_s;
    return list;
}

} // namespace tarvo::db
