#pragma once

// Trigram indexes of a text column: a LIKE of a pattern anywhere in the text, folded for case
// and accents as Dialect::foldExpression folds it, reads only the rows whose folded text holds
// the pattern's literal runs instead of every row. PostgreSQL keeps a pg_trgm GIN index of the
// folded text; SQLite an FTS5 table of the folded text with the trigram tokenizer, kept in step
// with the table by triggers and built again whenever the schema is brought up to date. Neither
// depends on the column's collation. Declared in schema.sql as
//
//     CREATE TRIGRAM INDEX PRODUTOS_DESCRICAO_TRGM ON CE_PRODUTOS (DESCRICAO);
//
// on a table whose primary key is one or two integer columns.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::db {

class Database;
class Dialect;
struct TableDef;

struct TrigramIndexDef {
    QString name;   // upper case
    QString table;  // upper case
    QString column; // upper case
};

// Creates the index, or builds it again over the rows there are; inside applySchema's
// transaction. Throws Error when the table's key cannot name the index's rows.
void applyTrigramIndex(Database &db, const TrigramIndexDef &index, const TableDef &table);

// The case- and accent-insensitive LIKE of `alias.column` against the pattern (its wildcards
// kept), with its values appended to params: the rows of
//     UPPER(column) LIKE likeSkeleton(pattern) AND tarvo_fold(column) LIKE tarvo_fold(pattern)
// found through the index `index` of that column. `key` is the table's primary key. A pattern
// with no word of three characters between its wildcards, which no trigram serves, gets that
// condition alone.
QString trigramLike(const Dialect &dialect, const QString &index, const QString &alias,
                    const QString &column, const QStringList &key, const QString &pattern,
                    QVariantList &params);

// The FTS5 query of the words of three characters or more in the pattern's literal runs, each a
// quoted phrase; empty when it has none.
QString trigramMatchQuery(const QString &foldedPattern);

} // namespace tarvo::db
