#pragma once

// The order of texts on both engines: accents and case set apart only when the letters are
// the same ("água", "Arroz", "óleo"), as a Brazilian reader files names. PostgreSQL takes it
// from ICU's root collation, SQLite from the same collator, registered on each connection.
// Texts compare equal only when they are the same text, so keys and GROUP BY are unchanged.

#include "framework/db/dialect.h"

#include <QStringView>

class QSqlDatabase;

namespace tarvo::db {

// Negative, zero or positive as `a` files before, with or after `b`.
int compareTexts(QStringView a, QStringView b);

// The COLLATE clause a text column is declared with on the engine (with its leading blank).
QString textCollationClause(Engine engine);

// Registers the collation on an open SQLite connection; does nothing on other drivers.
void installSqliteCollation(const QSqlDatabase &db);

} // namespace tarvo::db
