/*
 * Builds SQL text that names customers by company and code, with the company side left to
 * customerCompany so that each condition here writes it the same way; nothing is run, and callers
 * bind the values in placeholder order.
 */
#include "framework/db/customer_key.h"

#include "framework/db/database.h"
#include "framework/db/index_lead.h"

namespace tarvo::db {

QString customerCompany(const Database &db, const QString &alias)
{
    return columnLeadingNoIndex(db, alias.isEmpty() ? QStringLiteral("COD_EMP")
                                                    : alias + QStringLiteral(".COD_EMP"));
}

QString customerCodeProbed(const Database &db, const QString &alias, const QString &code)
{
    // `alias` is required here: an empty one would leave ".COD_CLI" with nothing before the dot.
    // `code` enters the text as SQL, not as a bound value.
    return db.engine() == Engine::Postgres
               ? alias + QStringLiteral(".COD_CLI = ANY (ARRAY[") + code + QStringLiteral("])")
               : alias + QStringLiteral(".COD_CLI = ") + code;
}

QString customerByKey(const Database &db, const QString &alias)
{
    const QString code = alias.isEmpty() ? QStringLiteral("COD_CLI")
                                         : alias + QStringLiteral(".COD_CLI");
    return customerCompany(db, alias) + QStringLiteral(" = ? AND ") + code +
           QStringLiteral(" = ?");
}

CompanyKeys customersByCodes(const Database &db, const QVariant &company,
                             const QVariantList &codes, const QString &alias)
{
    const QString code = alias.isEmpty() ? QStringLiteral("COD_CLI")
                                         : alias + QStringLiteral(".COD_CLI");
    CompanyKeys k;
    k.condition = customerCompany(db, alias) + QStringLiteral(" = ? AND ") + code +
                  QStringLiteral(" IN (") + placeholderList(codes.size()) + QStringLiteral(")");
    // Same order as the placeholders: codes 7 and 9 give company, 7, 9.
    k.values << company << codes;
    return k;
}

} // namespace tarvo::db
