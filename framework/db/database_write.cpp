#include "framework/db/database.h"

#include "framework/db/column_scale_writes.h"
#include "framework/db/db_error.h"
#include "framework/db/engine_writes.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"
#include "framework/db/sqlite_column_value.h"
#include "framework/db/statement_recorder.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace tarvo::db {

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

// A text as UTF-8 in `out`; false when it has a surrogate (a character past U+FFFF, or half of
// one), which is left to the engine's own conversion: it decides what such a text stores as.
// Bound as UTF-16, every text was first converted by the engine into a copy of its own.
bool toUtf8(const QString &text, std::string &out)
{
    const qsizetype count = text.size();
    out.resize(size_t(count));
    char *o = out.data();
    const QChar *in = text.constData();
    qsizetype i = 0;
    // Most texts are ASCII, a byte each.
    for (; i < count && in[i].unicode() < 0x80; ++i)
        *o++ = char(in[i].unicode());
    if (i == count)
        return true;
    // Three bytes at most for each unit left.
    const size_t written = size_t(o - out.data());
    out.resize(written + 3 * size_t(count - i));
    o = out.data() + written;
    for (; i < count; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            return false;
        }
    }
    out.resize(size_t(o - out.data()));
    return true;
}

// The longest text a statement keeps bound for its next run.
constexpr size_t kKeptTextBytes = 1024;

void keepKind(EngineBoundValue &kept, EngineBoundValue::Kind kind, int type = 0, quint64 bits = 0)
{
    // The text's storage stays for the next one.
    kept.kind = kind;
    kept.type = type;
    kept.bits = bits;
}

int engineBindNull(sqlite3_stmt *statement, int index, EngineBoundValue &kept)
{
    if (kept.kind == EngineBoundValue::Null)
        return SQLITE_OK;
    const int rc = sqlite3_bind_null(statement, index);
    if (rc == SQLITE_OK)
        keepKind(kept, EngineBoundValue::Null);
    return rc;
}

// A number of that type and bits, unless the statement holds it already.
template <typename Bind>
int engineBindNumber(int type, quint64 bits, EngineBoundValue &kept, const Bind &bind)
{
    if (kept.kind == EngineBoundValue::Number && kept.type == type && kept.bits == bits)
        return SQLITE_OK;
    const int rc = bind();
    if (rc == SQLITE_OK)
        keepKind(kept, EngineBoundValue::Number, type, bits);
    return rc;
}

// A text, unless the statement holds the same one: made as UTF-8 in `scratch`, which then
// trades places with the statement's own copy and is bound from there.
int engineBindText(sqlite3_stmt *statement, int index, const QString &text, std::string &scratch,
                   EngineBoundValue &kept)
{
    if (!toUtf8(text, scratch)) {
        keepKind(kept, EngineBoundValue::None);
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size()) * 2,
                                   SQLITE_STATIC);
    }
    if (kept.kind == EngineBoundValue::Text && kept.text == scratch)
        return SQLITE_OK;
    kept.text.swap(scratch);
    const int rc = sqlite3_bind_text(statement, index, kept.text.data(), int(kept.text.size()),
                                     SQLITE_STATIC);
    keepKind(kept, rc == SQLITE_OK ? EngineBoundValue::Text : EngineBoundValue::None);
    return rc;
}

// Binds as Qt's SQLite driver does, so a value lands the same either way: null for a null
// variant or a null text or bytes, numbers by their type. Bytes, and texts with surrogates, stay
// alive in the caller's values until the statement has run; other texts in `kept`. Each value is
// read in place, once its type is known.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value, int type,
              std::string &scratch, EngineBoundValue &kept)
{
    // The variant's own null flag and storage, read in place: for the types bound here (none a
    // pointer) they say what isNull() and constData() say, and those calls were a good part of
    // binding a wide row.
    const QVariant::Private &d = value.data_ptr();
    if (d.is_null || type == QMetaType::UnknownType)
        return engineBindNull(statement, index, kept);
    const void *data = d.storage();
    switch (type) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(data);
        if (bytes->isNull())
            return engineBindNull(statement, index, kept);
        keepKind(kept, EngineBoundValue::None);
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()),
                                 SQLITE_STATIC);
    }
    case QMetaType::Int: {
        const int n = *static_cast<const int *>(data);
        return engineBindNumber(type, quint32(n), kept,
                                [&] { return sqlite3_bind_int(statement, index, n); });
    }
    case QMetaType::Bool: {
        const int n = *static_cast<const bool *>(data) ? 1 : 0;
        return engineBindNumber(type, quint32(n), kept,
                                [&] { return sqlite3_bind_int(statement, index, n); });
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double *>(data);
        return engineBindNumber(type, std::bit_cast<quint64>(d), kept,
                                [&] { return sqlite3_bind_double(statement, index, d); });
    }
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const sqlite3_int64 n =
            type == QMetaType::UInt       ? sqlite3_int64(*static_cast<const uint *>(data))
            : type == QMetaType::LongLong ? sqlite3_int64(*static_cast<const qlonglong *>(data))
                                          : sqlite3_int64(*static_cast<const qulonglong *>(data));
        return engineBindNumber(type, quint64(n), kept,
                                [&] { return sqlite3_bind_int64(statement, index, n); });
    }
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(data);
        if (text->isNull())
            return engineBindNull(statement, index, kept);
        return engineBindText(statement, index, *text, scratch, kept);
    }
    default:
        // Qt converts the rest its own way; a null pointer binds as null.
        return value.isNull() ? engineBindNull(statement, index, kept) : -1;
    }
}

QSqlError engineError(sqlite3 *handle, const char *driverText, int code)
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", driverText),
                     QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::ConnectionError,
                     QString::number(code));
}

} // namespace

namespace {

// As sqliteColumnValue, the column's value found once: each sqlite3_column_* call looks it up
// in the statement again. A text equal to the column's last one shares its value. The value is
// the engine's unprotected one, read here on the connection's own thread only.
QVariant engineColumnValue(sqlite3_stmt *statement, int column, EngineLastText &last)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        return sqliteNullValue();
    case SQLITE_TEXT:
        break;
    default:
        return sqliteColumnValue(statement, column);
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const auto size = size_t(sqlite3_value_bytes(value));
    if (size == 0 || !text)
        return sqliteColumnValue(statement, column);
    if (last.value.isValid() && size == last.bytes.size() &&
        std::memcmp(text, last.bytes.data(), size) == 0)
        return last.value;
    last.bytes.assign(text, size);
    last.value = QVariant(QString::fromUtf8(text, qsizetype(size)));
    return last.value;
}

} // namespace

int Database::EngineWrites::Kept::readRows(int rc, RowSet &rows)
{
    // Counted and named after the first step: a SELECT * that another connection's change to
    // its table made the engine prepare again has the table's columns of now. The names are
    // made again only when the engine has prepared it again since, and its names differ.
    const int count = sqlite3_column_count(statement);
    const int prepared = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    bool sameNames = prepared == namesPrepared && columnNames.size() == size_t(count);
    if (!sameNames) {
        sameNames = columnNames.size() == size_t(count);
        for (int i = 0; sameNames && i < count; ++i)
            sameNames = qstrcmp(sqlite3_column_name(statement, i), columnNames[size_t(i)]) == 0;
        namesPrepared = prepared;
    }
    if (!sameNames) {
        columnNames.clear();
        upperNames.clear();
        for (int i = 0; i < count; ++i) {
            columnNames.emplace_back(sqlite3_column_name(statement, i));
            upperNames << QString::fromUtf8(columnNames.back()).toUpper();
        }
        lastTexts.clear();
    }
    lastTexts.resize(size_t(count));
    rows.columns = upperNames;
    rows.rows.clear();
    // A statement's reads mostly hand back as many rows as its last one (an entry's items); the
    // list no longer grows by steps. Kept small, as the caller may keep the rows.
    if (lastRowCount > 1)
        rows.rows.reserve(std::min<qsizetype>(lastRowCount, 256));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.emplaceBack(engineColumnValue(statement, i, lastTexts[size_t(i)]));
        rows.rows.emplaceBack(std::move(row));
    }
    lastRowCount = rows.rows.size();
    return rc;
}

std::optional<int> Database::writeOnEngine(const QString &sql, const QVariantList &params,
                                           RowSet *returned)
{
    if (engine() != Engine::Sqlite || params.isEmpty())
        return std::nullopt;
    EngineWrites *writes = EngineWrites::of(*this);
    if (!writes)
        return std::nullopt;
    EngineWrites &w = *writes;

    sqlite3_stmt *statement = nullptr;
    // A loop's few statements come back as the same text objects: one of the last used is
    // found by its shared text, without hashing a long text on every row.
    auto recent = w.kept.begin();
    bool sameText = false;
    for (int n = 0; n < 4 && recent != w.kept.end() && !sameText; ++n) {
        sameText = recent->sql.isSharedWith(sql) && recent->sql.constData() == sql.constData() &&
                   recent->sql.size() == sql.size();
        if (!sameText)
            ++recent;
    }
    if (sameText) {
        if (recent != w.kept.begin())
            w.kept.splice(w.kept.begin(), w.kept, recent);
        statement = w.kept.front().statement;
    } else if (const auto found = w.bySql.constFind(sql); found != w.bySql.constEnd()) {
        if (*found != w.kept.begin())
            w.kept.splice(w.kept.begin(), w.kept, *found);
        statement = w.kept.front().statement;
    } else {
        // Looked up only here: a text that goes through Qt is never kept, so a kept one is run
        // without hashing its text once more.
        if (w.throughQt.contains(sql))
            return std::nullopt;
        const QByteArray text = engineSql(sql).toUtf8();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(w.handle, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, &tail);
        const bool single = rc == SQLITE_OK && statement && QByteArray(tail).trimmed().isEmpty() &&
                            (sqlite3_column_count(statement) == 0 || returned);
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
        w.kept.push_front({sql, statement, {}, {}, {}, -1, {}});
        w.bySql.insert(sql, w.kept.begin());
    }

    // A run with another number of values fails through Qt, with its message; so does a read
    // of rows by write, and Qt gives the rows of a statement that hands none back.
    const int columns = sqlite3_column_count(statement);
    if (sqlite3_bind_parameter_count(statement) != params.size() || (columns > 0) != bool(returned))
        return std::nullopt;
    std::vector<EngineBoundValue> &bound = w.kept.front().bound;
    bound.resize(params.size());
    // After a failure nothing the statement holds is known.
    const auto clearBindings = [&] {
        sqlite3_clear_bindings(statement);
        for (EngineBoundValue &b : bound)
            keepKind(b, EngineBoundValue::None);
    };
    // Only dates are converted; every other value is bound from the caller's list, which
    // outlives the run.
    QVariantList converted;
    const auto failBinding = [&](int rc) {
        const QSqlError error = engineError(w.handle, "Unable to bind parameters", rc);
        clearBindings();
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), error);
    };
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant *value = &params[i];
        int type = value->data_ptr().typeId();
        if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
            converted.reserve(params.size());
            converted << dialect_->toDbValue(*value);
            value = &converted.last();
            type = value->typeId();
        }
        const int rc =
            bindValue(statement, int(i + 1), *value, type, w.textScratch, bound[size_t(i)]);
        if (rc == -1) {
            clearBindings();
            return std::nullopt;
        }
        if (rc != SQLITE_OK)
            failBinding(rc);
    }
    int rc = sqlite3_step(statement);
    if (returned)
        rc = w.kept.front().readRows(rc, *returned);
    const int changes = sqlite3_changes(w.handle);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_reset(statement);
        const QSqlError error = engineError(w.handle, "Unable to fetch row", code);
        clearBindings();
        fail(QStringLiteral("ERRO ao executar comando no banco de dados!"), error);
    }
    sqlite3_reset(statement);
    // The caller's bytes and texts bound are about to go; the numbers and kept texts stay for
    // the next run. A long text is let go too: a batch of them would stay with the statement.
    for (size_t i = 0; i < bound.size(); ++i) {
        EngineBoundValue &b = bound[i];
        const bool longText = b.kind == EngineBoundValue::Text && b.text.size() > kKeptTextBytes;
        if (longText)
            keepKind(b, EngineBoundValue::None);
        if (b.kind == EngineBoundValue::None)
            engineBindNull(statement, int(i + 1), b);
        if (longText)
            std::string().swap(b.text);
    }
    return changes;
}

const QString &Database::engineSql(const QString &sql) const
{
    if (dialect_->keepsColumnScales() || !mayWriteColumns(sql))
        return sql;
    const auto found = engineTexts_.constFind(sql);
    if (found != engineTexts_.constEnd())
        return *found;
    if (engineTexts_.size() >= 1024) {
        engineTexts_.clear();
        callerTexts_.clear();
    }
    const QString text = withColumnScales(sql, sqliteHandle(qt()));
    if (text != sql)
        callerTexts_.insert(text, sql);
    return *engineTexts_.insert(sql, text);
}

std::optional<int> Database::writeScale(const QString &table, const QString &column) const
{
    const auto key = std::make_pair(table, column);
    if (const auto known = writeScales_.constFind(key); known != writeScales_.constEnd())
        return *known;
    sqlite3 *handle = dialect_->keepsColumnScales() ? nullptr : sqliteHandle(qt());
    return *writeScales_.insert(key, writtenScale(findTable(table), column, handle));
}

int Database::write(const QString &sql, const QVariantList &params)
{
    checkThread();
    restoreConnection();
    if (const std::optional<int> changes = writeOnEngine(sql, params)) {
        if (recorder_)
            recorder_->record(sql, params);
        return *changes;
    }
    return exec(sql, params).numRowsAffected();
}

RowSet Database::writeReturning(const QString &sql, const QVariantList &params)
{
    checkThread();
    restoreConnection();
    RowSet rows;
    if (writeOnEngine(sql, params, &rows)) {
        if (recorder_)
            recorder_->record(sql, params);
        return rows;
    }
    QSqlQuery query = exec(sql, params);
    return RowSet::fromQuery(query);
}

RowSet Database::rows(const QString &sql, const QVariantList &params)
{
    return writeReturning(sql, params);
}

} // namespace tarvo::db
