/*
 * Groups row numbers into runs, reads each run with one bounded query and filters out, in memory,
 * the rows inside a run that were not asked for.
 */
#include "framework/db/key_ranges.h"

#include "framework/db/database.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::db {

using namespace Qt::StringLiterals;

QList<std::pair<int, int>> keyRanges(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    QList<std::pair<int, int>> ranges;
    for (const int n : std::as_const(numbers)) {
        // With 1, 5, 90, 300 the gaps are 4, 85 and 210, giving {1, 90} and {300, 300}. A repeated
        // number has gap 0.
        if (ranges.isEmpty() || n - ranges.last().second > kGapInsideAKeyRange)
            ranges.append({n, n});
        else
            ranges.last().second = n;
    }
    return ranges;
}

void forEachRowByKeyRanges(Database &db, const QString &select, const QString &companyColumn,
                           int company, const QString &numberColumn, const QList<int> &numbers,
                           const std::function<void(const QSqlQuery &)> &row,
                           const QString &condition, const QVariantList &values)
{
    const QSet<int> wanted(numbers.begin(), numbers.end());
    const QString where = u" WHERE "_s + companyColumn + u" = ? AND "_s + numberColumn +
                          u" >= ? AND "_s + numberColumn + u" <= ?"_s;
    for (const auto &[from, to] : keyRanges(numbers)) {
        // The bound values follow the order of the marks: company, range ends, then those of the
        // condition.
        QSqlQuery q = db.exec(select + where + condition, QVariantList{company, from, to} + values);
        while (q.next())
            if (wanted.contains(q.value(0).toInt()))
                row(q);
    }
}

} // namespace tarvo::db
