#include "framework/db/text_collation.h"

#include "framework/core/locale_brasil.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

namespace tarvo::db {

namespace {

constexpr const char *sqliteCollationName = "PTBR";

QCollator &collator()
{
    static thread_local QCollator c = [] {
        QCollator made(localeBrasil());
        made.setCaseSensitivity(Qt::CaseSensitive);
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
    return common != 0 ? common : lengthA - lengthB;
}

} // namespace

int compareTexts(QStringView a, QStringView b)
{
    const int c = collator().compare(a, b);
    return c != 0 ? c : a.compare(b);
}

QString textCollationClause(Engine engine)
{
    return engine == Engine::Postgres
               ? QStringLiteral(" COLLATE \"und-x-icu\"")
               : QStringLiteral(" COLLATE ") + QLatin1String(sqliteCollationName);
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
