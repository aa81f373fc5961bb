#include "framework/db/statistics.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QRegularExpression>

namespace tarvo::db {

namespace {

void boundSqliteAnalysis(Database &db)
{
    if (db.engine() == Engine::Sqlite)
        db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kSqliteAnalysisLimit));
}

} // namespace

void updateStatistics(Database &db)
{
    boundSqliteAnalysis(db);
    db.exec(QStringLiteral("ANALYZE"));
}

void updateStatistics(Database &db, const QStringList &tables)
{
    // A name goes into the statement itself: only a plain identifier may.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &table : tables)
        if (!identificador.match(table).hasMatch())
            throw Error(QStringLiteral("Nome de tabela inválido para estatísticas: \"%1\".")
                            .arg(table));
    boundSqliteAnalysis(db);
    for (const QString &table : tables)
        db.exec(QStringLiteral("ANALYZE %1").arg(table));
}

} // namespace tarvo::db
