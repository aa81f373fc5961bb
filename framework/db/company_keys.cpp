/*
 * Builds a WHERE condition for rows sharing leading key values, together with the values to bind.
 * The single-company form passes one-element lists to the general form, which branches on the
 * engine. Values must follow the order of the placeholders: SQLite binds the leading ones once,
 * PostgreSQL again for every code. Each leading column needs exactly one value.
 */
#include "framework/db/company_keys.h"

#include "framework/db/database.h"

namespace tarvo::db {

namespace {

// Wider integers get BIGINT so that large codes fit the cast; types not listed are cast as text.
QString sqlTypeOf(const QVariant &code)
{
    switch (code.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return QStringLiteral("INTEGER");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("BIGINT");
    default:
        return QStringLiteral("VARCHAR");
    }
}

} // namespace

CompanyKeys companyKeys(const Database &db, const QString &companyColumn, const QVariant &company,
                        const QString &codeColumn, const QVariantList &codes, const QString &prefix)
{
    return companyKeys(db, QStringList{companyColumn}, QVariantList{company}, codeColumn, codes,
                       prefix);
}

CompanyKeys companyKeys(const Database &db, const QStringList &leadingColumns,
                        const QVariantList &leading, const QString &codeColumn,
                        const QVariantList &codes, const QString &prefix)
{
    CompanyKeys k;
    if (db.engine() != Engine::Postgres) {
        for (const QString &column : leadingColumns)
            k.condition += prefix + column + QStringLiteral(" = ? AND ");
        k.condition +=
            QStringLiteral("%1%2 IN (%3)").arg(prefix, codeColumn, placeholderList(codes.size()));
        k.values << leading << codes;
        return k;
    }
    QStringList columns;
    for (const QString &column : leadingColumns)
        columns << prefix + column;
    columns << prefix + codeColumn;
    // The first row gives the VALUES' columns their types: left unknown, PostgreSQL would take
    // them for text.
    QStringList first;
    for (const QVariant &v : leading)
        first << QStringLiteral("CAST(? AS %1)").arg(sqlTypeOf(v));
    const QString rest = QStringLiteral("(%1)").arg(placeholderList(columns.size()));
    QStringList rows;
    // With leading value 1 and codes 7 and 8, all of type int, the rows are (CAST(? AS INTEGER),
    // CAST(? AS INTEGER)), (?, ?) and the bound values 1, 7, 1, 8.
    for (const QVariant &code : codes) {
        rows << (rows.isEmpty() ? QStringLiteral("(%1, CAST(? AS %2))")
                                      .arg(first.join(QStringLiteral(", ")), sqlTypeOf(code))
                                : rest);
        k.values << leading << code;
    }
    k.condition = QStringLiteral("(%1) IN (VALUES %2)")
                      .arg(columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")));
    return k;
}

} // namespace tarvo::db
