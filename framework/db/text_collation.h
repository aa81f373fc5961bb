#pragma once

// The order a person reads a list in, on both engines: accents and case set apart only when the
// letters are the same ("água", "Arroz", "óleo"), as a Brazilian reader files names. PostgreSQL
// takes it from ICU's root collation, SQLite from the same collator, registered on each
// connection. Columns carry no collation: keys compare bytewise and the database file opens
// and filters in any SQLite tool; a list asks for this order in its ORDER BY.

#include "framework/db/dialect.h"

#include <QStringView>

class QSqlDatabase;

namespace tarvo::db {

// Negative, zero or positive as `a` files before, with or after `b`.
int compareTexts(QStringView a, QStringView b);

// The COLLATE clause (with its leading blank) that follows a text column in the ORDER BY of a
// list read in alphabetical order: "ORDER BY DESCRICAO" + textCollationClause(engine).
QString textCollationClause(Engine engine);

// Registers the collation on an open SQLite connection; does nothing on other drivers.
void installSqliteCollation(const QSqlDatabase &db);

// Replaces SQLite's UPPER and LOWER on an open connection by ones that map every letter, one
// code point for one as PostgreSQL's do ("ação" → "AÇÃO"); SQLite's own map ASCII letters
// only, so UPPER(NOME) = ? or UPPER(NOME) LIKE ? missed accented names there. Does nothing on
// other drivers.
void installSqliteTextCase(const QSqlDatabase &db);

} // namespace tarvo::db
