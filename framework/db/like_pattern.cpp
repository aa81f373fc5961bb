#include "framework/db/like_pattern.h"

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

} // namespace tarvo::db
