#pragma once

// Rows of a company's big table read by ranges of its key's second column (the lines of a list
// of orders: COD_EMP, then COD_PED, then ITEM). Without statistics PostgreSQL takes a list of a
// few hundred numbers beside the company for no narrower than the company's rows and reads them
// through whichever index the company leads; as (company, number) pairs of a VALUES list, which
// cover such a key only in part, it looks each pair up by the company alone. A range of the
// key's second column narrows it to the key on both engines.

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>

class QSqlQuery;

namespace tarvo::db {

class Database;

// Numbers whose gaps are at most this wide share one range: the orders of a period, numbered
// as they were written, make one range or a few.
constexpr int kGapInsideAKeyRange = 100;

// The runs of the numbers (sorted, repeats once) whose gaps are at most kGapInsideAKeyRange,
// each as its first and last number.
QList<std::pair<int, int>> keyRanges(QList<int> numbers);

// Runs `select` (its first column the number, `numberColumn`) once per range of `numbers` with
// " WHERE <companyColumn> = ? AND <numberColumn> >= ? AND <numberColumn> <= ?" and then
// `condition` (" AND ...", its `values`) appended, and calls `row` for each row whose number is
// one of `numbers`: the rows of other numbers inside a range are left out. No numbers, no
// statement.
void forEachRowByKeyRanges(Database &db, const QString &select, const QString &companyColumn,
                           int company, const QString &numberColumn, const QList<int> &numbers,
                           const std::function<void(const QSqlQuery &)> &row,
                           const QString &condition = QString(), const QVariantList &values = {});

} // namespace tarvo::db
