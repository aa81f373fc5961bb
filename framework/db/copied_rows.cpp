#include "framework/db/copied_rows.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/pg_text_values.h"
#include "framework/db/row_insert.h"
#include "framework/db/statement_recorder.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace tarvo::db {

using namespace Qt::StringLiterals;

// What the stream needs of the connection that exec keeps to itself.
class CopiedRowsReader {
public:
    static void beforeStatement(Database &db)
    {
        db.checkThread();
        db.restoreConnection();
    }
    static void record(Database &db, const QString &sql, const QVariantList &params)
    {
        if (db.recorder_)
            db.recorder_->record(sql, params);
    }
    // Marks the session held by a stream while it lives.
    struct Streaming {
        explicit Streaming(Database &db) : db(db) { db.streaming_ = true; }
        ~Streaming() { db.streaming_ = false; }
        Streaming(const Streaming &) = delete;
        Streaming &operator=(const Streaming &) = delete;
        Database &db;
    };
    [[noreturn]] static void fail(const Database &db, const QSqlError &error)
    {
        db.fail(u"ERRO ao executar comando no banco de dados!"_s, error);
    }
    // The statement recorded once already.
    static QSqlQuery execUnrecorded(Database &db, const QString &sql, const QVariantList &params)
    {
        StatementRecorder *recorder = std::exchange(db.recorder_, nullptr);
        try {
            QSqlQuery query = db.exec(sql, params);
            db.recorder_ = recorder;
            return query;
        } catch (...) {
            db.recorder_ = recorder;
            throw;
        }
    }
};

namespace {

// The type Qt's driver gives a column of PostgreSQL type `type`, and so its nulls.
QMetaType driverType(Oid type)
{
    switch (type) {
    case 16:
        return QMetaType::fromType<bool>();
    case 20:
        return QMetaType::fromType<qlonglong>();
    case 21:
    case 23:
    case 24:
    case 26:
    case 28:
    case 29:
        return QMetaType::fromType<int>();
    case 700:
    case 701:
    case 1700:
        return QMetaType::fromType<double>();
    case 702:
    case 703:
    case 1082:
        return QMetaType::fromType<QDate>();
    case 1083:
    case 1266:
        return QMetaType::fromType<QTime>();
    case 1114:
    case 1184:
        return QMetaType::fromType<QDateTime>();
    case 17:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// COPY's text form of a value without its escapes: a backslash before b, f, n, r, t or v, one
// to three octal digits, or x and one or two hex digits, stands for that character; before any
// other character, for the character itself.
void unescape(const char *text, int size, std::string &out)
{
    out.clear();
    for (int i = 0; i < size; ++i) {
        const char ch = text[i];
        if (ch != '\\' || i + 1 == size) {
            out += ch;
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'v':
            out += '\v';
            break;
        case 'x':
            if (i + 1 < size && hexDigit(text[i + 1]) >= 0) {
                int v = hexDigit(text[++i]);
                if (i + 1 < size && hexDigit(text[i + 1]) >= 0)
                    v = v * 16 + hexDigit(text[++i]);
                out += char(v);
            } else {
                out += next;
            }
            break;
        default:
            if (next >= '0' && next <= '7') {
                int v = next - '0';
                for (int n = 1; n < 3 && i + 1 < size && text[i + 1] >= '0' && text[i + 1] <= '7';
                     ++n)
                    v = v * 8 + (text[++i] - '0');
                out += char(v);
            } else {
                out += next;
            }
        }
    }
}

// A day's text of the plain ISO form, as the connection writes days: its value's text as it
// stands (QDate's ISO text), handed over without a day made of it and written again per row.
bool diaIso(Oid type, const char *at, int size)
{
    if (type != 1082 || size != 10 || at[4] != '-' || at[7] != '-')
        return false;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (at[i] < '0' || at[i] > '9')
            return false;
    return true;
}

} // namespace

bool CopiedRow::setColumns(const std::vector<Oid> &types, QSql::NumericalPrecisionPolicy policy)
{
    columns_.assign(types.size(), Column());
    for (size_t i = 0; i < types.size(); ++i) {
        Column &c = columns_[i];
        c.type = types[i];
        c.read = pgRead(c.type, policy);
        c.null = QVariant(driverType(c.type), nullptr);
        // Bytes are unescaped as the driver does; the other types it alone reads stay its own.
        if (c.read == PgRead::Driver && c.type != 17)
            return false;
    }
    return true;
}

void CopiedRow::setLine(const char *line, int size)
{
    const char *end = line + size;
    if (end > line && end[-1] == '\n')
        --end;
    const char *at = line;
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        Column &c = columns_[size_t(i)];
        // One pass over the value for its end and any escape: most values are a few
        // characters, shorter than what a search call costs.
        const char *tab = at;
        bool escaped = false;
        for (; tab < end && *tab != '\t'; ++tab)
            escaped = escaped || *tab == '\\';
        if ((i + 1 < count) == (tab == end))
            throw Error(u"ERRO ao ler as linhas do banco de dados!\nMsg.Original: linha com "
                        "outro número de colunas que as %1 da consulta."_s.arg(count));
        const int length = int(tab - at);
        c.isNull = length == 2 && at[0] == '\\' && at[1] == 'N';
        if (!c.isNull && escaped) {
            unescape(at, length, c.unescaped);
            c.at = c.unescaped.data();
            c.size = int(c.unescaped.size());
        } else {
            c.at = at;
            c.size = length;
        }
        at = tab + 1;
    }
}

bool CopiedRow::isNull(int column) const
{
    return column < 0 || column >= columnCount() || columns_[size_t(column)].isNull;
}

bool CopiedRow::text(int column, QByteArrayView &out) const
{
    if (isNull(column))
        return false;
    const Column &c = columns_[size_t(column)];
    if (c.read != PgRead::Text && c.read != PgRead::Latin1 && !diaIso(c.type, c.at, c.size))
        return false;
    out = QByteArrayView(c.at, c.size);
    return true;
}

QVariant CopiedRow::converted(Column &c) const
{
    const QString text = QString::fromLatin1(c.at, c.size);
    switch (c.type) {
    case 1082:
        return QVariant(QDate::fromString(text, Qt::ISODate));
    case 1083:
    case 1266:
        return QVariant(text.isEmpty() ? QTime() : QTime::fromString(text, Qt::ISODate));
    case 1114:
    case 1184: {
        if (text.size() < 10)
            return QVariant(QDateTime());
        QString moment = text;
        const QChar sign = moment[moment.size() - 3];
        if (sign == u'-' || sign == u'+')
            moment += u":00"_s;
        return QVariant(QDateTime::fromString(moment, Qt::ISODate).toLocalTime());
    }
    case 17: {
        const std::string escaped(c.at, size_t(c.size));
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(escaped.c_str()), &length);
        QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(value);
    }
    default:
        return QVariant(text);
    }
}

QVariant CopiedRow::value(int column)
{
    if (column < 0 || column >= columnCount())
        return QVariant();
    Column &c = columns_[size_t(column)];
    if (c.isNull)
        return c.null;
    const char *text = c.at;
    const int size = c.size;
    switch (c.read) {
    case PgRead::Text:
    case PgRead::Repeat:
    case PgRead::Driver:
        // A value repeated down the column (a code, a state, a date) is made once.
        if (!c.lastValue.isValid() || c.lastText.size() != size ||
            std::memcmp(c.lastText.constData(), text, size_t(size)) != 0) {
            c.lastText = QByteArray(text, size);
            c.lastValue =
                c.read == PgRead::Text ? QVariant(QString::fromUtf8(text, size)) : converted(c);
        }
        return c.lastValue;
    case PgRead::Latin1:
        return QVariant(QString::fromLatin1(text, size));
    case PgRead::Bool:
        return QVariant(size > 0 && text[0] == 't');
    case PgRead::Int: {
        int v = 0;
        if (wholeNumber(text, size, v))
            return QVariant(v);
        return QVariant(std::atoi(std::string(text, size_t(size)).c_str()));
    }
    case PgRead::Int64: {
        const QByteArray number = QByteArray::fromRawData(text, size);
        if (size > 0 && text[0] == '-')
            return QVariant(number.toLongLong());
        return QVariant(number.toULongLong());
    }
    case PgRead::Double: {
        double v = 0;
        if (plainDouble(text, size, v))
            return QVariant(v);
        const QByteArray number = QByteArray::fromRawData(text, size);
        if (number.compare("NaN", Qt::CaseInsensitive) == 0)
            return QVariant(std::nan(""));
        if (number.compare("Infinity", Qt::CaseInsensitive) == 0)
            return QVariant(HUGE_VAL);
        if (number.compare("-Infinity", Qt::CaseInsensitive) == 0)
            return QVariant(-HUGE_VAL);
        bool ok = false;
        v = number.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    }
    return QVariant();
}

double CopiedRow::toDouble(int column)
{
    if (!isNull(column)) {
        const Column &c = columns_[size_t(column)];
        double v = 0;
        if ((c.read == PgRead::Int || c.read == PgRead::Double || c.read == PgRead::Latin1) &&
            plainDouble(c.at, c.size, v))
            return v;
    }
    return value(column).toDouble();
}

int CopiedRow::toInt(int column)
{
    if (!isNull(column)) {
        const Column &c = columns_[size_t(column)];
        int v = 0;
        if (c.read == PgRead::Int && wholeNumber(c.at, c.size, v))
            return v;
    }
    return value(column).toInt();
}

namespace {

// The driver's connection handle, or null on another engine.
PGconn *postgresHandle(Database &db)
{
    const QVariant handle = db.qt().driver()->handle();
    // The driver names the type by its typedef or by its struct.
    const char *type = handle.typeName();
    if (!type || (std::strcmp(type, "PGconn*") != 0 && std::strcmp(type, "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// The failure as the driver reports one: the server's text and its SQLSTATE; a session gone
// as a connection error.
QSqlError serverError(PGconn *conn, const PGresult *result)
{
    const QString code =
        result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString text = QString::fromUtf8(PQerrorMessage(conn));
    if (!code.isEmpty())
        text += u"(%1)"_s.arg(code);
    const QSqlError::ErrorType type =
        PQstatus(conn) == CONNECTION_OK ? QSqlError::StatementError : QSqlError::ConnectionError;
    return QSqlError(u"QPSQL: Unable to create query"_s, text, type, code);
}

struct PgFree {
    void operator()(void *p) const { PQfreemem(p); }
};
struct PgClear {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, PgClear>;

template <class Number> QByteArray numberLiteral(Number n)
{
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    QByteArray literal(text, end - text);
    // In brackets when negative: "A-?" must not become the comment "A--1".
    return literal.startsWith('-') ? '(' + literal + ')' : literal;
}

QByteArray quotedText(PGconn *conn, const QByteArray &text)
{
    std::unique_ptr<char, PgFree> quoted(
        PQescapeLiteral(conn, text.constData(), size_t(text.size())));
    if (!quoted)
        throw Error(u"ERRO ao executar comando no banco de dados!\nMsg.Original: "_s +
                    QString::fromUtf8(PQerrorMessage(conn)));
    return QByteArray(quoted.get());
}

// A value as the literal the server reads as the bound value: numbers as their shortest text
// that reads back the same, dates and times in ISO form, texts and bytes quoted by libpq. Left
// untyped as a bound value is, so the server takes its type from where it stands.
QByteArray literal(PGconn *conn, const QVariant &v)
{
    if (sentAsNull(v))
        return "NULL";
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "TRUE" : "FALSE";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return numberLiteral(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return numberLiteral(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return "'NaN'";
        if (std::isinf(d))
            return d < 0 ? "'-Infinity'" : "'Infinity'";
        return numberLiteral(d);
    }
    case QMetaType::QDate:
        return '\'' + v.toDate().toString(u"yyyy-MM-dd"_s).toLatin1() + '\'';
    case QMetaType::QTime:
        return '\'' + v.toTime().toString(u"HH:mm:ss.zzz"_s).toLatin1() + '\'';
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        size_t length = 0;
        std::unique_ptr<unsigned char, PgFree> escaped(
            PQescapeByteaConn(conn, reinterpret_cast<const unsigned char *>(bytes.constData()),
                              size_t(bytes.size()), &length));
        if (!escaped)
            throw Error(u"ERRO ao executar comando no banco de dados!\nMsg.Original: "_s +
                        QString::fromUtf8(PQerrorMessage(conn)));
        return '\'' + QByteArray(reinterpret_cast<const char *>(escaped.get())) + '\'';
    }
    default:
        return quotedText(conn, v.toString().toUtf8());
    }
}

// The index of the last character of the quoted text, name or comment that starts at `i`, or
// -1 when none starts there.
qsizetype endOfQuoted(const QByteArray &text, qsizetype i)
{
    const char ch = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    qsizetype end = -2;
    if (ch == '\'' || ch == '"')
        end = text.indexOf(ch, i + 1); // a doubled quote closes and opens again
    else if (ch == '-' && next == '-')
        end = text.indexOf('\n', i + 2);
    else if (ch == '/' && next == '*')
        end = text.indexOf("*/", i + 2) + 1;
    else
        return -1;
    return end < i ? text.size() - 1 : end;
}

// `sql` with each "?" outside quotes and comments replaced, in order, by the literal of its
// value as the database binds it; throws Error when their numbers differ.
QByteArray withLiterals(PGconn *conn, const Dialect &dialect, const QString &sql,
                        const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    QByteArray out;
    out.reserve(text.size() + params.size() * 8);
    qsizetype used = 0;
    bool missing = false;
    for (qsizetype i = 0; i < text.size() && !missing; ++i) {
        if (const qsizetype end = endOfQuoted(text, i); end >= 0) {
            out += QByteArrayView(text).sliced(i, end - i + 1);
            i = end;
        } else if (text[i] != '?') {
            out += text[i];
        } else if (used < params.size()) {
            out += literal(conn, dialect.toDbValue(params[used++]));
        } else {
            missing = true;
        }
    }
    if (missing || used != params.size())
        throw Error(u"ERRO ao executar comando no banco de dados!\nMsg.Original: o comando não "
                    "tem um marcador para cada um dos %1 valores."_s.arg(params.size()));
    // COPY takes the query in brackets, without the statement's end.
    while (!out.isEmpty() && (out.endsWith(';') || std::isspace(uchar(out.back()))))
        out.chop(1);
    return out;
}

// Reads what is left of a COPY, the stream's rows while `streaming`, then its results, so the
// connection is ready for the next statement; the first failure among them, or null.
Result finishCopy(PGconn *conn, bool streaming)
{
    while (streaming) {
        char *line = nullptr;
        streaming = PQgetCopyData(conn, &line, 0) >= 0;
        PQfreemem(line);
    }
    Result failed;
    while (PGresult *result = PQgetResult(conn)) {
        if (!failed && PQresultStatus(result) != PGRES_COMMAND_OK)
            failed.reset(result);
        else
            PQclear(result);
    }
    return failed;
}

// The types of the query's columns, as the server describes its statement.
std::vector<Oid> columnTypes(const Database &db, PGconn *conn, const QByteArray &query)
{
    Result prepared(PQprepare(conn, "", query.constData(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        CopiedRowsReader::fail(db, serverError(conn, prepared.get()));
    Result described(PQdescribePrepared(conn, ""));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        CopiedRowsReader::fail(db, serverError(conn, described.get()));
    std::vector<Oid> types(size_t(std::max(PQnfields(described.get()), 0)));
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = PQftype(described.get(), int(i));
    return types;
}

// Each line of COPY (query) TO STDOUT into `row`, handed to `each` as it arrives.
template <class Each>
void streamRows(Database &db, PGconn *conn, const QByteArray &query, CopiedRow &row,
                const Each &each)
{
    const QByteArray copy = "COPY (" + query + ") TO STDOUT";
    Result started(PQexec(conn, copy.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
        CopiedRowsReader::fail(db, serverError(conn, started.get()));
    started.reset();
    try {
        const CopiedRowsReader::Streaming streaming(db);
        for (;;) {
            char *line = nullptr;
            const int size = PQgetCopyData(conn, &line, 0);
            if (size < 0)
                break;
            const std::unique_ptr<char, PgFree> held(line);
            row.setLine(line, size);
            each();
        }
    } catch (...) {
        finishCopy(conn, true);
        throw;
    }
    if (const Result failed = finishCopy(conn, false))
        CopiedRowsReader::fail(db, serverError(conn, failed.get()));
}

// The read: each line into `row` and then `each()` when streamed, else `readQuery` over the
// query run through the driver.
template <class ReadQuery, class Each>
void readCopied(Database &db, const QString &sql, const QVariantList &params, CopiedRow &row,
                const ReadQuery &readQuery, const Each &each)
{
    CopiedRowsReader::beforeStatement(db);
    PGconn *conn = postgresHandle(db);
    if (!conn) {
        QSqlQuery query = db.exec(sql, params);
        const CopiedRowsReader::Streaming streaming(db); // the same rule on every engine
        readQuery(query);
        return;
    }
    CopiedRowsReader::record(db, sql, params);
    const QByteArray query = withLiterals(conn, db.dialect(), sql, params);
    if (!row.setColumns(columnTypes(db, conn, query), db.qt().numericalPrecisionPolicy())) {
        QSqlQuery read = CopiedRowsReader::execUnrecorded(db, sql, params);
        const CopiedRowsReader::Streaming streaming(db);
        readQuery(read);
        return;
    }
    streamRows(db, conn, query, row, each);
}

} // namespace

void forEachCopiedRow(Database &db, const QString &sql, const QVariantList &params,
                      const std::function<void(const RowView &row)> &each)
{
    CopiedRow row;
    const RowView view(&row);
    readCopied(
        db, sql, params, row, [&](QSqlQuery &query) { forEachRowView(query, each); },
        [&] { each(view); });
}

void forEachCopiedRowValues(Database &db, const QString &sql, const QVariantList &params,
                            const std::function<void(QVariantList &&row)> &each)
{
    CopiedRow row;
    readCopied(
        db, sql, params, row, [&](QSqlQuery &query) { forEachRow(query, each); },
        [&] {
            QVariantList values;
            values.reserve(row.columnCount());
            for (int i = 0; i < row.columnCount(); ++i)
                values.append(row.value(i));
            each(std::move(values));
        });
}

} // namespace tarvo::db
