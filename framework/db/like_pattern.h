#pragma once

// Searches "por semelhança" over typed text: the text is matched literally, LIKE's own
// characters (percent, underscore, backslash) escaped, with the same ESCAPE clause on both
// engines (PostgreSQL would otherwise read a typed backslash as its default escape, SQLite as
// a plain character).
//
//     sql += " AND UPPER(NOME)" + db::likeOperator();
//     params << db::likeContains(text.toUpper());

#include <QString>
#include <QVariantList>

namespace tarvo::db {

// " LIKE ? ESCAPE '\'", or with another placeholder (":TEXTO").
QString likeOperator(const QString &placeholder = QStringLiteral("?"));
// The same after NOT.
QString notLikeOperator(const QString &placeholder = QStringLiteral("?"));

// The text with LIKE's own characters escaped, for a pattern bound to likeOperator().
QString likeLiteral(const QString &text);
// The pattern matching the text anywhere.
QString likeContains(const QString &text);
// The pattern matching values that begin with the text.
QString likeStartsWith(const QString &text);

class Dialect;

// The pattern with every letter that an accented Latin-1 letter folds to (A, C, E, I, N, O, U,
// Y) turned into the one-character wildcard: a cheap filter that every row the folded
// comparison accepts also passes, so the folding runs only on the few rows that pass it.
QString likeSkeleton(const QString &pattern);

// Case- and accent-insensitive LIKE of the column against a pattern of likeContains or
// likeStartsWith: the plain UPPER LIKE of the pattern's skeleton, then the folded comparison.
// Appends both values to params.
QString likeFolded(const Dialect &dialect, const QString &column, const QString &pattern,
                   QVariantList &params);

} // namespace tarvo::db
