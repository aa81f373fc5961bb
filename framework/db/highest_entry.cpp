/*
 * Builds, without running it, the statement that reads a column's highest value, in one form for
 * PostgreSQL and another for any other engine. The values come back in the order of the
 * statement's placeholders.
 */
#include "framework/db/highest_entry.h"

#include "framework/db/database.h"

namespace tarvo::db {

namespace {

// The WHERE of the read, " WHERE …" or nothing, with the company bound as `company` writes it.
QString whereOf(const HighestEntry &read, const QString &company)
{
    QStringList terms;
    if (read.company)
        terms << company;
    // The terms go in as written and bring no values, so they must hold no placeholder of their
    // own.
    if (!read.terms.isEmpty())
        terms << read.terms;
    return terms.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

} // namespace

HighestEntryRead highestEntry(const Database &db, const HighestEntry &read)
{
    if (db.engine() != Engine::Postgres)
        return {QStringLiteral("SELECT MAX(%1) FROM %2").arg(read.column, read.table) +
                    whereOf(read, QStringLiteral("COD_EMP = ?")),
                read.company ? QVariantList{*read.company} : QVariantList{}};
    // For company 3 the order starts with COD_EMP DESC and 3 is bound twice, as lower and upper
    // limit; without a company both lists shrink together.
    const QString order = read.company ? QStringLiteral("COD_EMP DESC, ") : QString();
    return {QStringLiteral("SELECT %1 FROM %2").arg(read.column, read.table) +
                whereOf(read, QStringLiteral("COD_EMP >= ? AND COD_EMP <= ?")) +
                QStringLiteral(" ORDER BY %1%2 DESC LIMIT 1").arg(order, read.column),
            read.company ? QVariantList{*read.company, *read.company} : QVariantList{}};
}

} // namespace tarvo::db
