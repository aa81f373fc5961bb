#include "framework/db/identifier_guard.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::db {

namespace {

// Whatever a caller's pattern says, nothing but these characters is ever taken: no quote,
// blank, dot or semicolon can reach the statement.
const QRegularExpression &plainName()
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Z][A-Z0-9_]{0,62}\\z"));
    return re;
}

[[noreturn]] void refuse(const QString &name)
{
    throw Error(QStringLiteral("Nome de objeto inválido para o banco de dados: %1").arg(name));
}

} // namespace

bool identifierFits(const QString &name, const QRegularExpression &pattern)
{
    if (!plainName().match(name).hasMatch() || !pattern.isValid())
        return false;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()),
                                   pattern.patternOptions());
    return whole.match(name).hasMatch();
}

bool catalogueHasObject(Database &db, const QString &name)
{
    if (db.engine() == Engine::Sqlite)
        return db
            .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view')"
                                   " AND upper(name) = ?"),
                    {name.toUpper()})
            .isValid();
    return db
        .scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema ="
                               " current_schema() AND upper(table_name) = ?"),
                {name.toUpper()})
        .isValid();
}

QString quotedNewIdentifier(const Database &db, const QString &name,
                            const QRegularExpression &pattern)
{
    if (!identifierFits(name, pattern))
        refuse(name);
    // PostgreSQL folds unquoted names to lower case: the quoted name is the one the schema's
    // own unquoted tables have, so a statement written without quotes finds it too.
    return QLatin1Char('"') + (db.engine() == Engine::Postgres ? name.toLower() : name) +
           QLatin1Char('"');
}

QString checkedIdentifier(Database &db, const QString &name, const QRegularExpression &pattern)
{
    const QString quoted = quotedNewIdentifier(db, name, pattern);
    if (!catalogueHasObject(db, name))
        throw Error(QStringLiteral("Objeto %1 não encontrado no banco de dados.").arg(name));
    return quoted;
}

} // namespace tarvo::db
