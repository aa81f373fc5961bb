/*
 * Adds zero to the column on PostgreSQL, so the column must be numeric there.
 */
#include "framework/db/index_lead.h"

#include "framework/db/database.h"

namespace tarvo::db {

QString columnLeadingNoIndex(const Database &db, const QString &column)
{
    return db.engine() == Engine::Postgres ? column + QStringLiteral(" + 0") : column;
}

} // namespace tarvo::db
