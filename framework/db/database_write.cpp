#include "framework/db/database.h"

#include "framework/db/db_error.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace tarvo::db {

// Write statements prepared on SQLite's own handle of the connection, most recently used
// first. They share the connection, and so its open transaction, with the Qt statements.
struct Database::EngineWrites {
    struct Kept {
        QString sql;
        sqlite3_stmt *statement = nullptr;
    };
    sqlite3 *handle = nullptr;
    std::list<Kept> kept;
    QHash<QString, std::list<Kept>::iterator> bySql;
    // Texts that go through Qt: they return rows, name their values or hold more statements.
    QSet<QString> throughQt;

    ~EngineWrites()
    {
        for (Kept &k : kept)
            sqlite3_finalize(k.statement);
    }
};

void Database::EngineWritesDeleter::operator()(EngineWrites *writes) const
{
    delete writes;
}

namespace {

sqlite3 *sqliteHandle(const QSqlDatabase &qdb)
{
    const QVariant handle = qdb.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// Null as Qt's driver takes it: a null variant, or a null text or bytes.
bool nullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    default:
        return false;
    }
}

// Binds as Qt's SQLite driver does, so a value lands the same either way. The texts stay
// alive in `values` until the statement has run.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (nullValue(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()),
                                 SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, sqlite3_int64(value.toULongLong()));
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(value.constData());
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size()) * 2,
                                   SQLITE_STATIC);
    }
    default:
        return -1; // Qt converts the rest its own way
    }
}

QSqlError engineError(sqlite3 *handle, const char *driverText, int code)
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", driverText),
                     QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::ConnectionError,
                     QString::number(code));
}

} // namespace

std::optional<int> Database::writeOnEngine(const QString &sql, const QVariantList &params)
{
    if (engine() != Engine::Sqlite || params.isEmpty())
        return std::nullopt;
    if (!engineWrites_) {
        sqlite3 *handle = sqliteHandle(qt());
        if (!handle)
            return std::nullopt;
        engineWrites_.reset(new EngineWrites);
        engineWrites_->handle = handle;
    }
    EngineWrites &w = *engineWrites_;
    if (w.throughQt.contains(sql))
        return std::nullopt;

    sqlite3_stmt *statement = nullptr;
    if (const auto found = w.bySql.constFind(sql); found != w.bySql.constEnd()) {
        if (*found != w.kept.begin())
            w.kept.splice(w.kept.begin(), w.kept, *found);
        statement = w.kept.front().statement;
    } else {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(w.handle, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, &tail);
        const bool single = rc == SQLITE_OK && statement &&
                            QByteArray(tail).trimmed().isEmpty() &&
                            sqlite3_column_count(statement) == 0;
        bool positional = single;
        for (int i = 1; positional && i <= sqlite3_bind_parameter_count(statement); ++i)
            positional = sqlite3_bind_parameter_name(statement, i) == nullptr;
        if (!positional) {
            // Qt prepares it again and reports any fault in its own words.
            sqlite3_finalize(statement);
            w.throughQt.insert(sql);
            return std::nullopt;
        }
        ++statementsPrepared_;
        if (int(w.kept.size()) >= kMaxKeptStatements) {
            sqlite3_finalize(w.kept.back().statement);
            w.bySql.remove(w.kept.back().sql);
            w.kept.pop_back();
        }
        w.kept.push_front({sql, statement});
        w.bySql.insert(sql, w.kept.begin());
    }

    // A run with another number of values fails through Qt, with its message.
    if (sqlite3_bind_parameter_count(statement) != params.size())
        return std::nullopt;
    // Only dates are converted; every other value is bound from the caller's list, which
    // outlives the run.
    QVariantList converted;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant *value = &params[i];
        const int type = value->typeId();
        if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
            converted.reserve(params.size());
            converted << dialect_->toDbValue(*value);
            value = &converted.last();
        }
        const int rc = bindValue(statement, int(i + 1), *value);
        if (rc == -1) {
            sqlite3_clear_bindings(statement);
            return std::nullopt;
        }
        if (rc != SQLITE_OK) {
            const QSqlError error = engineError(w.handle, "Unable to bind parameters", rc);
            sqlite3_clear_bindings(statement);
            fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), error);
        }
    }
    const int rc = sqlite3_step(statement);
    const int changes = sqlite3_changes(w.handle);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_reset(statement);
        const QSqlError error = engineError(w.handle, "Unable to fetch row", code);
        sqlite3_clear_bindings(statement);
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), error);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement); // the texts bound are about to go
    return changes;
}

int Database::write(const QString &sql, const QVariantList &params)
{
    checkThread();
    if (const std::optional<int> changes = writeOnEngine(sql, params))
        return *changes;
    return exec(sql, params).numRowsAffected();
}

} // namespace tarvo::db
