/*
 * Writes a batch of rows into one table, by INSERT statements with bound values or by one COPY
 * stream. insertRows checks names and row widths, then the dialect picks the road; copyRows turns
 * back to the INSERT road when the driver's handle is not a libpq connection. On the COPY road
 * each value passes through the dialect's conversion and is appended as text to one buffer, which
 * is sent whole. A failure there leaves as a DbError that tells a lost connection from a refused
 * statement.
 */
#include "framework/db/row_insert.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/value_slices.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvo::db {

using namespace Qt::StringLiterals;

// Null as the driver sends it: no value, or a null text, bytes, date, time or moment.
bool sentAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    // In Qt 6 a QVariant holding a null QString or an invalid QDate is not null itself, so the
    // held value is asked too. An empty text that is not null stays a text.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

namespace {

// Names cannot be bound as values and are joined into the SQL, so they are held to a plain form:
// "COD_EMP" passes, "cod_emp" and "A B" throw.
void checkName(const QString &name)
{
    static const QRegularExpression plain(u"^[A-Z_][A-Z0-9_]*$"_s);
    if (!plain.match(name).hasMatch())
        throw Error(u"Nome de objeto inválido para o banco de dados: "_s + name);
}

void insertAsValues(Database &db, const QString &table, const QStringList &columns,
                    const QList<QVariantList> &rows)
{
    // Whole rows per statement: were the limit 1000, 3 columns would give 333 rows. A row wider
    // than the limit still goes, alone. The division relies on insertRows having refused an empty
    // column list.
    const qsizetype perStatement = std::max<qsizetype>(1, kValuesPerStatement / columns.size());
    const QString row = u"("_s + placeholderList(columns.size()) + u")"_s;
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const qsizetype count = std::min(perStatement, rows.size() - from);
        QVariantList values;
        values.reserve(count * columns.size());
        for (qsizetype r = from; r < from + count; ++r)
            values += rows[r];
        db.write(u"INSERT INTO %1 (%2) VALUES %3"_s.arg(table, columns.join(u", "_s),
                                                         QStringList(count, row).join(u", "_s)),
                 values);
    }
}


// Tab and newline separate values and rows in the stream, and a backslash starts an escape: left
// as it is, a text of \N would be read as a null. Going byte by byte is sound in UTF-8, whose
// multi-byte characters hold no ASCII bytes.
void appendEscaped(QByteArray &out, const QByteArray &text)
{
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += ch;
        }
    }
}

// A number as its shortest text that reads back as the same value.
template <class Number>
void appendNumber(QByteArray &out, Number n)
{
    // Enough for the longest cases: 20 characters for a 64-bit integer, 24 for a double.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out.append(text, end - text);
}

// One value in COPY's text form, as the column's own input reads the literal the driver would
// send for it: doubles at their shortest, dates and times in ISO form, bytes in hex.
void appendCopyValue(QByteArray &out, const QVariant &v)
{
    if (sentAsNull(v)) {
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out += v.toBool() ? "t" : "f";
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        appendNumber(out, v.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        appendNumber(out, v.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // to_chars would write "nan" and "inf"; these are PostgreSQL's own spellings.
        if (std::isnan(d))
            out += "NaN";
        else if (std::isinf(d))
            out += d < 0 ? "-Infinity" : "Infinity";
        else
            appendNumber(out, d);
        return;
    }
    case QMetaType::QDate:
        out += v.toDate().toString(Qt::ISODate).toLatin1();
        return;
    case QMetaType::QTime:
        out += v.toTime().toString(u"HH:mm:ss.zzz"_s).toLatin1();
        return;
    case QMetaType::QByteArray:
        // Two backslashes reach the stream and COPY reads them as one, so the column sees \x and
        // the hex digits: bytes 01 FF travel as \\x01ff.
        out += "\\\\x";
        out += v.toByteArray().toHex();
        return;
    default:
        appendEscaped(out, v.toString().toUtf8());
    }
}

// Takes over the result, which may be null, and clears it before throwing. The SQLSTATE is copied
// out first because its text belongs to the result.
[[noreturn]] void failCopy(PGconn *conn, PGresult *result, bool inTransaction)
{
    const QString code = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE))
                                : QString();
    QString text = QString::fromUtf8(PQerrorMessage(conn));
    if (!code.isEmpty())
        text += u"(%1)"_s.arg(code);
    if (result)
        PQclear(result);
    const QSqlError error(u"QPSQL: Unable to copy rows"_s, text, QSqlError::StatementError, code);
    const bool lost = PQstatus(conn) != CONNECTION_OK || isConnectionLoss(error);
    throw DbError(lost ? (inTransaction ? Database::transactionLostMessage()
                                        : Database::connectionLostMessage())
                       : u"ERRO ao executar comando no banco de dados!\nMsg.Original: "_s +
                             DbError(QString(), error, false).originalMessage(),
                  error, lost);
}

// The rows through COPY on the connection's own handle, in its open transaction.
void copyRows(Database &db, const QString &table, const QStringList &columns,
              const QList<QVariantList> &rows)
{
    const QVariant handle = db.qt().driver()->handle();
    // The driver's handle names the type by its typedef or by its struct.
    const char *type = handle.typeName();
    if (!type || (std::strcmp(type, "PGconn*") != 0 && std::strcmp(type, "pg_conn*") != 0)) {
        insertAsValues(db, table, columns, rows);
        return;
    }
    // The variant holds the pointer itself, so its data is read as a pointer to a PGconn pointer.
    // The connection stays the driver's and is not closed here.
    PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
    QByteArray data;
    data.reserve(rows.size() * columns.size() * 12);
    const Dialect &dialect = db.dialect();
    for (const QVariantList &r : rows) {
        for (qsizetype c = 0; c < r.size(); ++c) {
            if (c)
                data += '\t';
            appendCopyValue(data, dialect.toDbValue(r[c]));
        }
        data += '\n';
    }
    const QByteArray command =
        u"COPY %1 (%2) FROM STDIN"_s.arg(table, columns.join(u", "_s)).toUtf8();
    PGresult *started = PQexec(conn, command.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        failCopy(conn, started, db.inTransaction());
    PQclear(started);
    const bool sent = PQputCopyData(conn, data.constData(), int(data.size())) == 1;
    // An error text here makes the server fail the COPY, so a partly sent batch stores no rows.
    PQputCopyEnd(conn, sent ? nullptr : "dados não enviados");
    PGresult *failed = nullptr;
    // Results are read until null, as libpq takes no new command before that. The first failure is
    // kept for failCopy to clear.
    while (PGresult *result = PQgetResult(conn)) {
        if (!failed && PQresultStatus(result) != PGRES_COMMAND_OK)
            failed = result;
        else
            PQclear(result);
    }
    if (failed || !sent)
        failCopy(conn, failed, db.inTransaction());
}

} // namespace

void insertRows(Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows)
{
    // The checks run even when there are no rows, so a wrong name throws for an empty batch too.
    checkName(table);
    if (columns.isEmpty())
        throw Error(u"Nenhuma coluna para gravar em "_s + table);
    for (const QString &c : columns)
        checkName(c);
    for (const QVariantList &r : rows)
        if (r.size() != columns.size())
            throw Error(u"Linha com %1 valores para %2 colunas de %3"_s.arg(r.size())
                            .arg(columns.size())
                            .arg(table));
    if (rows.isEmpty())
        return;
    if (db.dialect().copiesRows())
        copyRows(db, table, columns, rows);
    else
        insertAsValues(db, table, columns, rows);
}

} // namespace tarvo::db
