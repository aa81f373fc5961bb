#pragma once

// PostgreSQL keeps a value written to a NUMERIC(p,s) column at s decimals, rounded half away
// from zero; SQLite keeps whatever double it is given, so the same write left other figures on
// each engine. On SQLite every write statement therefore has the value of each NUMERIC column
// it sets wrapped in tarvo_scale(value, s) when it is prepared: the rows of an INSERT's VALUES,
// the columns of an INSERT … SELECT, the assignments of an UPDATE and of an upsert's DO UPDATE.
// An expression (SALDO - ?, QTD * VR_UNIT, a subquery) is rounded as a whole, as PostgreSQL
// rounds it. The columns are those the registered schemas declare NUMERIC; the scale is the
// larger of the declared one and the one the database file was created with, since a database
// brought up to date never narrows a column (PostgreSQL's are altered to the larger one).

#include <QString>

#include <optional>

struct sqlite3;

namespace tarvo::db {

struct TableDef;

// The scale the writes keep `column` of `table` at: the larger of the declared one and the one
// the file of `connection` declares (the declared one without a connection); nullopt for a
// column the table does not declare NUMERIC.
std::optional<int> writtenScale(const TableDef *table, const QString &column,
                                sqlite3 *connection);

// True when the text may write rows (it starts with INSERT or UPDATE): the cheap test before
// withColumnScales.
bool mayWriteColumns(const QString &sql);

// The statement with the values it writes to NUMERIC columns rounded to their scale; `sql` as
// it is when it sets none (another statement, a table no schema declares, an INSERT without a
// column list). Without a connection, the declared scales.
QString withColumnScales(const QString &sql, sqlite3 *connection = nullptr);

// Registers tarvo_scale(value, decimals) on a SQLite connection: a number rounded as the
// datasets round what they read (roundToScale); integers, texts that are no number and nulls
// unchanged.
void installScaleFunction(sqlite3 *handle);

} // namespace tarvo::db
