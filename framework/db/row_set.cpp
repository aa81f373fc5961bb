#include "framework/db/row_set.h"

#include "framework/core/errors.h"

#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <functional>

#include <sqlite3.h>

namespace tarvo::db {

using namespace Qt::StringLiterals;

qsizetype RowSet::requireColumn(const QString &name) const
{
    const qsizetype c = columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return c;
}

int requireColumn(const QSqlRecord &record, const QString &name)
{
    const int c = record.indexOf(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return c;
}

namespace {

// The SQLite statement under a query Qt has just run, or null on another engine.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

// The value as Qt's SQLite driver makes it (a null reads as a null text, a real as a double),
// its text read as the engine stores it, UTF-8, rather than converted by the engine to UTF-16
// and copied twice on the way out.
QVariant sqliteValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return QVariant(size == 0 ? QString(u""_s) : QString::fromUtf8(text, size));
    }
    }
}

// Whether the rows can be read straight from SQLite's statement: Qt has only run it.
bool readableStraight(const QSqlQuery &query, sqlite3_stmt *statement, int count)
{
    return statement && query.isActive() && query.isSelect() &&
           query.at() == QSql::BeforeFirstRow && sqlite3_column_count(statement) == count &&
           query.numericalPrecisionPolicy() != QSql::LowPrecisionInt32 &&
           query.numericalPrecisionPolicy() != QSql::LowPrecisionInt64;
}

// The statement's remaining rows, Qt's first one included, each handed to `row`; the query is
// finished afterwards, so nothing reads the rows twice.
template <typename Row>
void stepSqliteRows(QSqlQuery &query, sqlite3_stmt *statement, const Row &row)
{
    int rc = sqlite3_stmt_busy(statement) ? SQLITE_ROW : SQLITE_DONE;
    while (rc == SQLITE_ROW) {
        row();
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE)
        throw Error(QStringLiteral("ERRO ao ler as linhas do banco de dados!\nMsg.Original: %1")
                        .arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)))));
    query.finish();
}

// Reads the rows straight from SQLite's statement when Qt has only run it: Qt has stepped onto
// the first row (a statement not busy has none) and converted it, and each value Qt reads is
// converted and copied again. False when the query is not such a one. The query is finished
// afterwards, so nothing reads the rows twice.
bool readSqliteRows(QSqlQuery &query, int count, int extraColumns,
                    const std::function<void(QVariantList &&)> &sink)
{
    sqlite3_stmt *statement = sqliteStatement(query);
    if (!readableStraight(query, statement, count))
        return false;
    stepSqliteRows(query, statement, [&] {
        QVariantList row;
        row.reserve(count + extraColumns);
        for (int i = 0; i < count; ++i)
            row.append(sqliteValue(statement, i));
        sink(std::move(row));
    });
    return true;
}

void readRows(QSqlQuery &query, int count, int extraColumns,
              const std::function<void(QVariantList &&)> &sink)
{
    if (readSqliteRows(query, count, extraColumns, sink))
        return;
    while (query.next()) {
        QVariantList row;
        row.reserve(count + extraColumns);
        for (int i = 0; i < count; ++i)
            row.append(query.value(i));
        sink(std::move(row));
    }
}

} // namespace

RowSet RowSet::fromQuery(QSqlQuery &query, int extraColumns)
{
    RowSet set;
    const QSqlRecord record = query.record();
    const int count = record.count();
    extraColumns = std::max(extraColumns, 0);
    for (int i = 0; i < count; ++i)
        set.columns << record.fieldName(i).toUpper();
    readRows(query, count, extraColumns, [&set](QVariantList &&row) { set.rows.append(std::move(row)); });
    return set;
}

void forEachRow(QSqlQuery &query, const std::function<void(QVariantList &&row)> &each)
{
    readRows(query, query.record().count(), 0, each);
}

QVariant RowView::value(int column) const
{
    if (statement_)
        return sqliteValue(static_cast<sqlite3_stmt *>(statement_), column);
    return query_->value(column);
}

double RowView::toDouble(int column) const
{
    if (auto *s = static_cast<sqlite3_stmt *>(statement_)) {
        switch (sqlite3_column_type(s, column)) {
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, column);
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(s, column));
        case SQLITE_NULL:
            return 0.0;
        default:
            break;
        }
    }
    return value(column).toDouble();
}

int RowView::toInt(int column) const
{
    if (auto *s = static_cast<sqlite3_stmt *>(statement_)) {
        if (sqlite3_column_type(s, column) == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_column_int64(s, column))).toInt();
    }
    return value(column).toInt();
}

void forEachRowView(QSqlQuery &query, const std::function<void(const RowView &row)> &each)
{
    sqlite3_stmt *statement = sqliteStatement(query);
    if (readableStraight(query, statement, query.record().count())) {
        const RowView row(&query, statement);
        stepSqliteRows(query, statement, [&] { each(row); });
        return;
    }
    const RowView row(&query, nullptr);
    while (query.next())
        each(row);
}

} // namespace tarvo::db
