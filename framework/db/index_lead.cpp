#include "framework/db/index_lead.h"

#include "framework/db/database.h"

namespace tarvo::db {

QString columnLeadingNoIndex(const Database &db, const QString &column)
{
    return db.engine() == Engine::Postgres ? column + QStringLiteral(" + 0") : column;
}

CompanyBound companyOfTopEntry(const Database &db, const QString &column, int company)
{
    if (db.engine() == Engine::Postgres)
        return {column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
                {company, company}};
    return {column + QStringLiteral(" = ?"), {company}};
}

} // namespace tarvo::db
