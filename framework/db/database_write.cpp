#include "framework/db/database.h"

#include "framework/db/column_scale_writes.h"
#include "framework/db/db_error.h"
#include "framework/db/engine_writes.h"
#include "framework/db/row_set.h"
#include "framework/db/sqlite_column_value.h"
#include "framework/db/statement_recorder.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>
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

// The texts of one run, bound as UTF-8 out of one buffer once every value is in it (so the
// buffer no longer moves). Bound as UTF-16, each text was first converted by the engine into a
// copy of its own. A text with a surrogate (a character past U+FFFF, or half of one) is left to
// the engine, whose own conversion decides what such a text stores as.
class EngineUtf8Texts {
public:
    // False when the text has a surrogate: it binds as UTF-16 then.
    bool take(int index, const QString &text)
    {
        const qsizetype offset = bytes_.size();
        const qsizetype count = text.size();
        resize(offset + count);
        char *out = bytes_.data() + offset;
        const QChar *in = text.constData();
        qsizetype i = 0;
        // Most texts are ASCII, a byte each.
        for (; i < count && in[i].unicode() < 0x80; ++i)
            *out++ = char(in[i].unicode());
        if (i < count) {
            // Three bytes at most for each unit left.
            const qsizetype written = out - bytes_.data();
            resize(written + 3 * (count - i));
            out = bytes_.data() + written;
            for (; i < count; ++i) {
                const char16_t c = in[i].unicode();
                if (c < 0x80) {
                    *out++ = char(c);
                } else if (c < 0x800) {
                    *out++ = char(0xC0 | (c >> 6));
                    *out++ = char(0x80 | (c & 0x3F));
                } else if (c < 0xD800 || c > 0xDFFF) {
                    *out++ = char(0xE0 | (c >> 12));
                    *out++ = char(0x80 | ((c >> 6) & 0x3F));
                    *out++ = char(0x80 | (c & 0x3F));
                } else {
                    bytes_.resize(offset);
                    return false;
                }
            }
            bytes_.resize(out - bytes_.data());
        }
        texts_.append({index, offset, int(bytes_.size() - offset)});
        return true;
    }

    // The first failure's code, or SQLITE_OK.
    int bind(sqlite3_stmt *statement) const
    {
        for (const Text &t : texts_) {
            const int rc = sqlite3_bind_text(statement, t.index, bytes_.constData() + t.offset,
                                             t.size, SQLITE_STATIC);
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }

private:
    struct Text {
        int index;
        qsizetype offset;
        int size;
    };
    // resize() alone grows to the size asked, copying the buffer for every text past it.
    void resize(qsizetype size)
    {
        if (size > bytes_.capacity())
            bytes_.reserve(std::max(size, 2 * bytes_.capacity()));
        bytes_.resize(size);
    }
    QVarLengthArray<char, 2048> bytes_;
    QVarLengthArray<Text, 32> texts_;
};

int engineBindNull(sqlite3_stmt *statement, int index, EngineBoundValue &kept)
{
    if (kept.kind == EngineBoundValue::Null)
        return SQLITE_OK;
    const int rc = sqlite3_bind_null(statement, index);
    if (rc == SQLITE_OK)
        kept = {EngineBoundValue::Null, 0, 0};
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
        kept = {EngineBoundValue::Number, type, bits};
    return rc;
}

// Binds as Qt's SQLite driver does, so a value lands the same either way: null for a null
// variant or a null text or bytes, numbers by their type. The texts and bytes stay alive in the
// caller's values, and texts in `utf8`, until the statement has run; texts without surrogates
// are bound by `utf8` at the end. Each value is read in place, once its type is known.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value, int type,
              EngineUtf8Texts &utf8, EngineBoundValue &kept)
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
        kept = {};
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
        kept = {};
        if (utf8.take(index, *text))
            return SQLITE_OK;
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size()) * 2,
                                   SQLITE_STATIC);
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

// As sqliteColumnValue, the column's type read once; a text equal to the column's last one
// shares its value.
QVariant engineColumnValue(sqlite3_stmt *statement, int column, EngineLastText &last)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return sqliteNullValue();
    case SQLITE_TEXT:
        break;
    default:
        return sqliteColumnValue(statement, column);
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const auto size = size_t(sqlite3_column_bytes(statement, column));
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
        std::fill(bound.begin(), bound.end(), EngineBoundValue());
    };
    // Only dates are converted; every other value is bound from the caller's list, which
    // outlives the run.
    QVariantList converted;
    EngineUtf8Texts utf8;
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
        const int rc = bindValue(statement, int(i + 1), *value, type, utf8, bound[size_t(i)]);
        if (rc == -1) {
            clearBindings();
            return std::nullopt;
        }
        if (rc != SQLITE_OK)
            failBinding(rc);
    }
    if (const int rc = utf8.bind(statement); rc != SQLITE_OK)
        failBinding(rc);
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
    // The texts and bytes bound are about to go; the numbers stay for the next run.
    for (size_t i = 0; i < bound.size(); ++i)
        if (bound[i].kind == EngineBoundValue::None)
            engineBindNull(statement, int(i + 1), bound[i]);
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
