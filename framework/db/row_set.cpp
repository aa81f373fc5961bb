#include "framework/db/row_set.h"

#include "framework/core/errors.h"
#include "framework/db/pg_text_values.h"
#include "framework/db/sqlite_column_value.h"

#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
        return sqliteNullValue();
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

} // namespace

QVariant sqliteNullValue()
{
    // Made once and copied: making a null text through its meta-type cost more, and a read row
    // holds many.
    static const QVariant nullText{QMetaType::fromType<QString>()};
    return nullText;
}

QVariant sqliteColumnValue(sqlite3_stmt *statement, int column)
{
    return sqliteValue(statement, column);
}

namespace {

// A column's last text: one repeated down the column (a customer's name on each of its titles,
// a date, a type) is made once and shared by the rows that hold it.
struct LastText {
    std::string bytes;
    QVariant value;
    bool set = false;
};

QVariant sqliteValue(sqlite3_stmt *statement, int column, LastText &last)
{
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT)
        return sqliteValue(statement, column);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (size == 0 || !text)
        return sqliteValue(statement, column);
    if (last.set && size_t(size) == last.bytes.size() &&
        std::memcmp(text, last.bytes.data(), size_t(size)) == 0)
        return last.value;
    last.bytes.assign(text, size_t(size));
    last.value = QVariant(QString::fromUtf8(text, size));
    last.set = true;
    return last.value;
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
    std::vector<LastText> last(size_t(std::max(count, 0)));
    stepSqliteRows(query, statement, [&] {
        QVariantList row;
        row.reserve(count + extraColumns);
        for (int i = 0; i < count; ++i)
            row.append(sqliteValue(statement, i, last[size_t(i)]));
        sink(std::move(row));
    });
    return true;
}

// The PostgreSQL result under a query Qt has run with its rows held whole, or null.
PGresult *postgresResult(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result || query.isForwardOnly())
        return nullptr;
    const QVariant handle = result->handle();
    // The driver names the type by its typedef or by its struct.
    const char *type = handle.typeName();
    if (!type || (std::strcmp(type, "PGresult*") != 0 && std::strcmp(type, "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(handle.constData());
}

struct PgColumn {
    PgRead read = PgRead::Driver;
    QVariant null;       // the driver's null of the column, once met
    QByteArray lastText; // Repeat: the text last read and its value
    QVariant lastValue;
    // Text: the last row's text in the result, and its value, shared by the rows that follow
    // with the same text (a code or a state repeated down a column).
    const char *lastString = nullptr;
    int lastStringSize = 0;
};

// The rows of a PostgreSQL query held whole in the result (PostgreSQL's queries are not
// forward-only), read from the result itself, handing to the driver only the values it alone
// reads so; every bulk reader reads them through this one.
struct PgRows {
    QSqlQuery *query = nullptr;
    PGresult *result = nullptr;
    std::vector<PgColumn> columns;
    int current = -1; // the row step is on

    // False when the query is not such a one.
    bool open(QSqlQuery &q, int count)
    {
        result = postgresResult(q);
        if (!result || !q.isActive() || !q.isSelect() || PQbinaryTuples(result) ||
            PQnfields(result) != count)
            return false;
        query = &q;
        columns.assign(static_cast<size_t>(count), PgColumn());
        for (int i = 0; i < count; ++i)
            columns[size_t(i)].read = pgRead(PQftype(result, i), q.numericalPrecisionPolicy());
        return true;
    }

    // Each remaining row's index handed to `each`; the query is finished afterwards, so nothing
    // reads the rows twice.
    template <typename Each> void step(const Each &each)
    {
        while (query->next())
            each(current = query->at());
        query->finish();
    }

    // One value of the row, as the driver would give it, without the driver's per-value
    // dispatch, type look-up and conversions through QString.
    QVariant value(int row, int column);
    // As value(row, column).toDouble() and .toInt(), with no value made for a number.
    double toDouble(int row, int column);
    int toInt(int row, int column);
    // The text of a column read as a text, or false.
    bool text(int row, int column, QByteArrayView &out) const
    {
        const PgRead read = columns[size_t(column)].read;
        if ((read != PgRead::Text && read != PgRead::Latin1) || PQgetisnull(result, row, column))
            return false;
        out = QByteArrayView(PQgetvalue(result, row, column), PQgetlength(result, row, column));
        return true;
    }
};

QVariant PgRows::value(int row, int column)
{
    PgColumn &c = columns[size_t(column)];
    if (PQgetisnull(result, row, column)) {
        if (!c.null.isValid())
            c.null = query->value(column);
        return c.null;
    }
    const char *text = PQgetvalue(result, row, column);
    const int size = PQgetlength(result, row, column);
    switch (c.read) {
    case PgRead::Text:
        if (!c.lastString || c.lastStringSize != size ||
            std::memcmp(c.lastString, text, size_t(size)) != 0) {
            c.lastString = text;
            c.lastStringSize = size;
            c.lastValue = QVariant(QString::fromUtf8(text, size));
        }
        return c.lastValue;
    case PgRead::Latin1:
        return QVariant(QString::fromLatin1(text, size));
    case PgRead::Bool:
        return QVariant(text[0] == 't');
    case PgRead::Int: {
        int v = 0;
        if (wholeNumber(text, size, v))
            return QVariant(v);
        break;
    }
    case PgRead::Int64: {
        if (text[0] == '-') {
            qlonglong v = 0;
            if (wholeNumber(text, size, v))
                return QVariant(v);
        } else {
            qulonglong v = 0;
            if (wholeNumber(text, size, v))
                return QVariant(v);
        }
        break;
    }
    case PgRead::Double: {
        double v = 0;
        if (plainDouble(text, size, v))
            return QVariant(v);
        break;
    }
    case PgRead::Repeat:
        if (!c.lastValue.isValid() || c.lastText.size() != size ||
            std::memcmp(c.lastText.constData(), text, size_t(size)) != 0) {
            c.lastText = QByteArray(text, size);
            c.lastValue = query->value(column);
        }
        return c.lastValue;
    case PgRead::Driver:
        break;
    }
    return query->value(column);
}

double PgRows::toDouble(int row, int column)
{
    const PgRead read = columns[size_t(column)].read;
    if (!PQgetisnull(result, row, column) &&
        (read == PgRead::Int || read == PgRead::Double || read == PgRead::Latin1)) {
        double v = 0;
        if (plainDouble(PQgetvalue(result, row, column), PQgetlength(result, row, column), v))
            return v;
    }
    return value(row, column).toDouble();
}

int PgRows::toInt(int row, int column)
{
    if (!PQgetisnull(result, row, column) && columns[size_t(column)].read == PgRead::Int) {
        int v = 0;
        if (wholeNumber(PQgetvalue(result, row, column), PQgetlength(result, row, column), v))
            return v;
    }
    return value(row, column).toInt();
}

bool readPostgresRows(QSqlQuery &query, int count, int extraColumns,
                      const std::function<void(QVariantList &&)> &sink)
{
    PgRows rows;
    if (!rows.open(query, count))
        return false;
    rows.step([&](int row) {
        QVariantList values;
        values.reserve(count + extraColumns);
        for (int i = 0; i < count; ++i)
            values.append(rows.value(row, i));
        sink(std::move(values));
    });
    return true;
}

// A big read's rows are many MB of small blocks. Handed back to the system as soon as they are
// freed, the next read takes each page again with a fault, which cost a third of building its
// rows: the heap keeps them instead. Blocks up to glibc's own mmap ceiling come from the heap,
// and the heap keeps up to 256 MB freed: a run over the whole catalogue (its rows, its result
// and the tables it adds up) frees about 100 MB, and kept to 64 MB the next run faulted all of
// it in again. Past the mark the heap goes back to the system as before.
bool keepFreedRowMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    return true;
}

void readRows(QSqlQuery &query, int count, int extraColumns,
              const std::function<void(QVariantList &&)> &sink)
{
    [[maybe_unused]] static const bool kept = keepFreedRowMemory();
    if (readSqliteRows(query, count, extraColumns, sink) ||
        readPostgresRows(query, count, extraColumns, sink))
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

namespace {

// A column of the statement's current row, taken with one call into the statement and read
// from there: every sqlite3_column_* call checks the statement and its error state again, and a
// type then a value for each read cost about a tenth of the purchase suggestion's time. The
// connection never leaves its thread (Database checks it), so the value is read only there.
sqlite3_value *sqliteCell(sqlite3_stmt *statement, int column)
{
    return sqlite3_column_value(statement, column);
}

} // namespace

// A view with a copied row reads that; one with no query reads PostgreSQL's rows (PgRows)
// through statement_, one with both SQLite's statement, one with only the query the driver.
QVariant RowView::value(int column) const
{
    if (copied_)
        return copied_->value(column);
    if (query_ && statement_)
        return sqliteValue(static_cast<sqlite3_stmt *>(statement_), column);
    if (!query_) {
        auto *rows = static_cast<PgRows *>(statement_);
        return rows->value(rows->current, column);
    }
    return query_->value(column);
}

double RowView::toDouble(int column) const
{
    if (copied_)
        return copied_->toDouble(column);
    if (auto *s = query_ ? static_cast<sqlite3_stmt *>(statement_) : nullptr) {
        sqlite3_value *v = sqliteCell(s, column);
        switch (sqlite3_value_type(v)) {
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_NULL:
            return 0.0;
        default:
            break;
        }
    }
    if (!query_) {
        auto *rows = static_cast<PgRows *>(statement_);
        return rows->toDouble(rows->current, column);
    }
    return value(column).toDouble();
}

int RowView::toInt(int column) const
{
    if (copied_)
        return copied_->toInt(column);
    if (auto *s = query_ ? static_cast<sqlite3_stmt *>(statement_) : nullptr) {
        sqlite3_value *cell = sqliteCell(s, column);
        if (sqlite3_value_type(cell) == SQLITE_INTEGER) {
            const qlonglong v = sqlite3_value_int64(cell);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return int(v);
            return QVariant(v).toInt();
        }
    }
    if (!query_) {
        auto *rows = static_cast<PgRows *>(statement_);
        return rows->toInt(rows->current, column);
    }
    return value(column).toInt();
}

bool RowView::isNull(int column) const
{
    if (copied_)
        return copied_->isNull(column);
    if (query_ && statement_)
        return sqlite3_column_type(static_cast<sqlite3_stmt *>(statement_), column) == SQLITE_NULL;
    if (!query_) {
        const auto *rows = static_cast<const PgRows *>(statement_);
        return PQgetisnull(rows->result, rows->current, column) != 0;
    }
    return query_->isNull(column);
}

QByteArrayView RowView::utf8(int column) const
{
    if (copied_) {
        QByteArrayView text;
        if (copied_->text(column, text))
            return text;
        made_ = value(column).toString().toUtf8();
        return made_;
    }
    if (auto *s = query_ ? static_cast<sqlite3_stmt *>(statement_) : nullptr) {
        sqlite3_value *v = sqliteCell(s, column);
        switch (sqlite3_value_type(v)) {
        case SQLITE_TEXT:
            return QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                  sqlite3_value_bytes(v));
        case SQLITE_NULL:
            return {};
        default:
            break;
        }
    }
    if (!query_) {
        auto *rows = static_cast<PgRows *>(statement_);
        QByteArrayView text;
        if (rows->text(rows->current, column, text))
            return text;
    }
    made_ = value(column).toString().toUtf8();
    return made_;
}

void forEachRowView(QSqlQuery &query, const std::function<void(const RowView &row)> &each)
{
    const int count = query.record().count();
    sqlite3_stmt *statement = sqliteStatement(query);
    if (readableStraight(query, statement, count)) {
        const RowView row(&query, statement);
        stepSqliteRows(query, statement, [&] { each(row); });
        return;
    }
    PgRows rows;
    if (rows.open(query, count)) {
        const RowView row(nullptr, &rows);
        rows.step([&](int) { each(row); });
        return;
    }
    const RowView row(&query, nullptr);
    while (query.next())
        each(row);
}

} // namespace tarvo::db
