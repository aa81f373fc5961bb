/*
 * Orders text with one locale-aware collator and gives SQLite that order, along with case mapping
 * beyond ASCII. compareTexts makes the comparison; compareUtf8 carries it into SQLite's callback,
 * and textCollationClause names the collation that installSqliteCollation registers. SQLite keeps
 * collations and functions per connection, so both install functions must run on a connection
 * before its queries rely on them.
 */
#include "framework/db/text_collation.h"

#include "framework/core/locale_brasil.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace tarvo::db {

namespace {

constexpr const char *sqliteCollationName = "PTBR";

// One collator per thread, built on first use: QCollator is reentrant but not safe to share
// between threads, and building one for each comparison would slow a sort.
QCollator &collator()
{
    static thread_local QCollator c = [] {
        QCollator made(localeBrasil());
        made.setCaseSensitivity(Qt::CaseSensitive);
        // Digits compare as characters, so "10" files before "9".
        made.setNumericMode(false);
        return made;
    }();
    return c;
}

int compareUtf8(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const auto *ca = static_cast<const char *>(a);
    const auto *cb = static_cast<const char *>(b);
    const int c = compareTexts(QString::fromUtf8(ca, lengthA), QString::fromUtf8(cb, lengthB));
    if (c != 0)
        return c;
    // Only the same bytes are equal, as in a deterministic PostgreSQL collation.
    const int common = std::memcmp(ca, cb, size_t(std::min(lengthA, lengthB)));
    // Reached when both sides decode to the same QString, as the malformed single bytes 0xFE and
    // 0xFF do (each becomes U+FFFD); memcmp then tells them apart. With an equal prefix the
    // shorter goes first: lengths 2 and 3 give -1.
    return common != 0 ? common : lengthA - lengthB;
}

} // namespace

int compareTexts(QStringView a, QStringView b)
{
    const int c = collator().compare(a, b);
    // Texts the collator holds equal are ordered by their UTF-16 units, so zero means identical
    // strings and a sort has no arbitrary ties.
    return c != 0 ? c : a.compare(b);
}

QString textCollationClause(Engine engine)
{
    return engine == Engine::Postgres
               ? QStringLiteral(" COLLATE \"und-x-icu\"")
               : QStringLiteral(" COLLATE ") + QLatin1String(sqliteCollationName);
}

namespace {

// UPPER(x) or LOWER(x) of SQLite: NULL stays NULL, anything else is mapped as its text. ASCII
// text, the common case, is mapped byte by byte; other text code point by code point (the
// simple mapping: "ß" stays one letter, as PostgreSQL keeps it).
void mapCase(sqlite3_context *ctx, sqlite3_value *value, bool upper)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = sqlite3_value_text(value);
    // Must follow sqlite3_value_text: that call may convert the value to UTF-8, and this is the
    // size of the converted text.
    const int size = sqlite3_value_bytes(value);
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string out(reinterpret_cast<const char *>(text), size_t(size));
    bool ascii = true;
    for (char &c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            ascii = false;
            break;
        }
        if (upper && b >= 'a' && b <= 'z')
            c = char(b - 'a' + 'A');
        else if (!upper && b >= 'A' && b <= 'Z')
            c = char(b - 'A' + 'a');
    }
    if (!ascii) {
        // Starts again from SQLite's text, as `out` may be half mapped: upper of "ação" stopped
        // with only the "a" changed.
        const QString source = QString::fromUtf8(reinterpret_cast<const char *>(text), size);
        QString mapped;
        mapped.reserve(source.size());
        for (const char32_t cp : source.toUcs4()) {
            const char32_t m = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
            if (QChar::requiresSurrogates(m)) {
                mapped += QChar(QChar::highSurrogate(m));
                mapped += QChar(QChar::lowSurrogate(m));
            } else {
                mapped += QChar(char16_t(m));
            }
        }
        out = mapped.toStdString();
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `out` dies on return.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { mapCase(ctx, argv[0], true); }
void lowerFunction(sqlite3_context *ctx, int, sqlite3_value **argv) { mapCase(ctx, argv[0], false); }

} // namespace

void installSqliteTextCase(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    // The QVariant holds the pointer itself, so data() is the address of a sqlite3 pointer and is
    // read through once.
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    if (!sqlite)
        return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Same name, argument count and encoding as the built-in, which this replaces on this
    // connection only.
    sqlite3_create_function_v2(sqlite, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(sqlite, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr,
                               nullptr);
}

void installSqliteCollation(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    if (sqlite)
        sqlite3_create_collation_v2(sqlite, sqliteCollationName, SQLITE_UTF8, nullptr, compareUtf8,
                                    nullptr);
}

} // namespace tarvo::db
