#pragma once

// Searches "por semelhança" over typed text: the text is matched literally, LIKE's own
// characters (percent, underscore, backslash) escaped, with the same ESCAPE clause on both
// engines (PostgreSQL would otherwise read a typed backslash as its default escape, SQLite as
// a plain character).
//
//     sql += " AND UPPER(NOME)" + db::likeOperator();
//     params << db::likeContains(text.toUpper());

#include <QString>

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

} // namespace tarvo::db
