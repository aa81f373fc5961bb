#pragma once

// Rows of a company named by their keys, as one condition of a statement: the company's key
// column and the code of each row ("COD_EMP" and "COD_PROD"), the codes in slices as
// forEachSlice gives them.
//
// SQLite: "COD_EMP = ? AND COD_PROD IN (?, …)", which it plans by the key.
// PostgreSQL: "(COD_EMP, COD_PROD) IN (VALUES (?, ?), …)". On a database never analysed (a new
// installation filled by an import) it takes a wide table for a few rows over its pages, so
// the company seems to hold a handful: an IN list beside the company then costs more descents
// of the key than one read of the company's rows through any other index led by it, which is
// what it runs. Each pair of the VALUES is one whole key, which only the key's index looks up.

#include "framework/db/value_slices.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tarvo::db {

class Database;

struct CompanyKeys {
    QString condition;   // to stand in a WHERE, its columns prefixed as `prefix` says
    QVariantList values; // its bound values, in their order
};

// The condition for the codes (at most kValuesPerStatement of them). `prefix` is the table's
// alias with its dot ("P."), or empty.
CompanyKeys companyKeys(const Database &db, const QString &companyColumn, const QVariant &company,
                        const QString &codeColumn, const QVariantList &codes,
                        const QString &prefix = QString());
// The same under more leading columns than the company's (the company and the branch: "COD_EMP",
// "COD_DIV"), one value each.
CompanyKeys companyKeys(const Database &db, const QStringList &leadingColumns,
                        const QVariantList &leading, const QString &codeColumn,
                        const QVariantList &codes, const QString &prefix = QString());

// Calls `run(keys)` with the condition of each slice of the codes, in their order.
template <class T, class Run>
void forEachCompanyKeySlice(const Database &db, const QString &companyColumn,
                            const QVariant &company, const QString &codeColumn,
                            const QList<T> &codes, const Run &run,
                            const QString &prefix = QString())
{
    forEachSlice(codes, [&](const QString &, const QVariantList &slice) {
        run(companyKeys(db, companyColumn, company, codeColumn, slice, prefix));
    });
}

template <class T, class Run>
void forEachCompanyKeySlice(const Database &db, const QStringList &leadingColumns,
                            const QVariantList &leading, const QString &codeColumn,
                            const QList<T> &codes, const Run &run,
                            const QString &prefix = QString())
{
    forEachSlice(codes, [&](const QString &, const QVariantList &slice) {
        run(companyKeys(db, leadingColumns, leading, codeColumn, slice, prefix));
    });
}

} // namespace tarvo::db
