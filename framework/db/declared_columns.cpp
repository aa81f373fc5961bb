/*
 * Reads query results together with the column declarations written beside the statement, and
 * throws when the two disagree. One path loads all rows and then checks; the other checks first,
 * so no row reaches the sink under a wrong declaration.
 */
#include "framework/db/declared_columns.h"

#include "framework/core/errors.h"

#include <QSqlRecord>

namespace tarvo::db {

namespace {

void checkDeclaration(const DeclaredRowSet &set)
{
    // Counts first, because the loop indexes both lists by i.
    if (set.declared.size() != set.columns.size())
        throw Error(QStringLiteral("O resultado tem %1 colunas e a declaração %2.")
                        .arg(set.columns.size())
                        .arg(set.declared.size()));
    for (qsizetype i = 0; i < set.columns.size(); ++i)
        if (set.declared[i].name.toUpper() != set.columns[i])
            throw Error(QStringLiteral("Coluna %1 declarada onde o resultado tem %2.")
                            .arg(set.declared[i].name, set.columns[i]));
}

} // namespace

DeclaredRowSet DeclaredRowSet::fromQuery(QSqlQuery &query,
                                         std::initializer_list<DeclaredColumn> columns)
{
    DeclaredRowSet set;
    // Assigns only the RowSet part; declared is filled next, before the check reads it.
    static_cast<RowSet &>(set) = RowSet::fromQuery(query);
    set.declared = QList<DeclaredColumn>(columns);
    checkDeclaration(set);
    return set;
}

DeclaredRowSet forEachDeclaredRow(QSqlQuery &query, std::initializer_list<DeclaredColumn> columns,
                                  const DeclaredRowSink &each)
{
    DeclaredRowSet set;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i).toUpper();
    set.declared = QList<DeclaredColumn>(columns);
    checkDeclaration(set);
    // Each row is moved to the sink, so set keeps its columns but no rows.
    forEachRow(query, [&](QVariantList &&row) { each(set, std::move(row)); });
    return set;
}

} // namespace tarvo::db
