/*
 * Turns a user's stored SQL text into something the engine can run, and runs it without leaving a
 * trace in the database. parseStoredSelect walks the text once, copying quoted parts whole,
 * dropping comments and swapping named parameters for "?", while it collects their names in order.
 * runStoredSelect then looks each name up in the values and binds by position, so the order of the
 * names must match the order of the marks. The text is parsed and its values found before the
 * transaction opens, and nothing here commits.
 */
#include "framework/db/stored_select.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/statement_timeout.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::db {

namespace {

QString notOneSelect()
{
    return QStringLiteral("O texto SQL configurado deve ser uma única consulta SELECT.");
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted text or identifier that begins at `i` (the quote doubled inside).
qsizetype skipQuoted(const QString &sql, qsizetype i)
{
    // Either quote serves, and a doubled one stays inside: in 'a''b' the scan steps over both
    // middle quotes and stops past the last. A text that never closes is refused.
    const QChar quote = sql[i];
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    throw Error(notOneSelect());
}

// Index just past a comment that begins at `i`, or `i` when none does.
qsizetype skipComment(const QString &sql, qsizetype i)
{
    if (sql.mid(i, 2) == QLatin1String("--")) {
        // A line comment may end the text without a line break; an unclosed block comment is
        // refused instead.
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql.mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        if (end < 0)
            throw Error(notOneSelect());
        return end + 2;
    }
    return i;
}

// The first word of the statement, after blanks, comments and opening parentheses.
QString firstWord(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i].isSpace() || sql[i] == QLatin1Char('(')) {
            ++i;
            continue;
        }
        const qsizetype after = skipComment(sql, i);
        if (after == i)
            break;
        i = after;
    }
    qsizetype end = i;
    while (end < sql.size() && isNameChar(sql[end]))
        ++end;
    return sql.mid(i, end - i).toUpper();
}

} // namespace

StoredSelect parseStoredSelect(const QString &sql)
{
    const QString word = firstWord(sql);
    if (word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
        throw Error(notOneSelect());
    StoredSelect out;
    // After the ";" a second one is refused too: "SELECT 1; -- fim" passes, "SELECT 1;;" does not.
    bool ended = false; // a ";" was seen: only blanks and comments may follow
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            out.sql += c;
            ++i;
            continue;
        }
        if (const qsizetype after = skipComment(sql, i); after != i) {
            out.sql += QLatin1Char(' ');
            i = after;
            continue;
        }
        if (ended)
            throw Error(notOneSelect());
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype after = skipQuoted(sql, i);
            out.sql += sql.mid(i, after - i);
            i = after;
        } else if (c == QLatin1Char(';')) {
            ended = true;
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            // Both colons are taken at once; one at a time, the second in "x::date" would begin a
            // parameter named DATE.
            out.sql += QStringLiteral("::"); // a PostgreSQL cast, not a parameter
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            // The name is cut without its colon: ":cod = :cod" gives "? = ?" and COD twice, one
            // per mark. A colon before a digit begins no name and is copied as it stands.
            out.parameters << sql.mid(i + 1, end - i - 1).toUpper();
            out.sql += QLatin1Char('?');
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

RowSet runStoredSelect(Database &db, const QString &sql, const QVariantMap &values, int maxRows,
                       int timeoutSeconds)
{
    const StoredSelect parsed = parseStoredSelect(sql);
    // Two keys that differ only in case fall together here, and the later in the map's order wins.
    QVariantMap byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(it.key().toUpper(), it.value());
    QVariantList bound;
    for (const QString &name : parsed.parameters) {
        const auto it = byName.constFind(name);
        if (it == byName.constEnd())
            throw Error(QStringLiteral("Parâmetro :%1 do texto SQL não informado.").arg(name));
        bound << *it;
    }

    // The savepoint keeps the caller's transaction clean whatever the text does, and on
    // PostgreSQL rolling it back also ends the read-only mode.
    Transaction tx(db);
    Savepoint savepoint(db);
    for (const QString &statement : db.dialect().enterReadOnlySql())
        db.exec(statement);
    // Built after the savepoint, so destroyed before it: the leaving statements run first, then
    // the rollback. A destructor must not let an exception out, hence the catch.
    struct LeaveReadOnly {
        Database &db;
        ~LeaveReadOnly()
        {
            try {
                for (const QString &statement : db.dialect().leaveReadOnlySql())
                    db.exec(statement);
            } catch (const Error &) {
                // the connection is gone; a new one starts writable
            }
        }
    } leave{db};

    RowSet rows;
    // Declared outside the try so that the handler can still ask whether the time ran out.
    StatementTimeout limit(db, timeoutSeconds);
    try {
        QSqlQuery q = db.exec(parsed.sql, bound);
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c)
            rows.columns << record.fieldName(c).toUpper();
        // The count is tested before next(), so no row past the limit is fetched; with maxRows 0
        // the caller still gets the column names.
        while (rows.rows.size() < maxRows && q.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << q.value(c);
            rows.rows << row;
        }
        q.finish();
    } catch (const DbError &e) {
        // The engine reports a stopped statement as an ordinary error; only the limit can tell it
        // from a fault in the text, which goes on unchanged.
        if (limit.expired())
            throw DbError(StatementTimeout::message(limit.seconds()), e.sqlError(), false);
        throw;
    }
    return rows;
}

} // namespace tarvo::db
