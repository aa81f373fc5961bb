/*
 * Builds LIKE conditions and the patterns bound to them. The backslash added by likeLiteral() and
 * the ESCAPE clause must name the same character, so they can only change together.
 */
#include "framework/db/like_pattern.h"

#include "framework/db/dialect.h"
#include "framework/db/server_functions.h"

namespace tarvo::db {

QString likeOperator(const QString &placeholder)
{
    return QStringLiteral(" LIKE ") + placeholder + QStringLiteral(" ESCAPE '\\'");
}

QString notLikeOperator(const QString &placeholder)
{
    return QStringLiteral(" NOT") + likeOperator(placeholder);
}

QString likeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        // The backslash itself is escaped too, or a typed one would act on the character after it:
        // 50%_a becomes 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString likeContains(const QString &text)
{
    return u'%' + likeLiteral(text) + u'%';
}

QString likeStartsWith(const QString &text)
{
    return likeLiteral(text) + u'%';
}

QString likeSkeleton(const QString &pattern)
{
    static const QString accentBases = QStringLiteral("ACEINOUY");
    QString out = foldText(pattern);
    // A folded %JOSE% becomes %J_S_%; percent signs and escapes are not touched.
    for (QChar &c : out)
        if (accentBases.contains(c))
            c = QLatin1Char('_');
    return out;
}

QString likeFolded(const Dialect &dialect, const QString &column, const QString &pattern,
                   QVariantList &params)
{
    // The skeleton goes first because its mark comes first in the returned text.
    params << likeSkeleton(pattern) << pattern;
    return QStringLiteral("UPPER(") + column + QStringLiteral(")") + likeOperator() +
           QStringLiteral(" AND ") + dialect.foldExpression(column) + QStringLiteral(" LIKE ") +
           dialect.foldExpression(QStringLiteral("?")) + QStringLiteral(" ESCAPE '\\'");
}

} // namespace tarvo::db
