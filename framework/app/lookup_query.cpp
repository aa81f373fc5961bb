/*
 * Assembles select statements piece by piece, each condition arriving with its bound values, and
 * runs them into a RowSet. The visibility helpers add their subqueries through the same where
 * call, so marks and values stay in step. The text functions at the end shape the values read into
 * list items.
 */
#include "framework/app/lookup_query.h"

#include "framework/core/fixed_width.h"
#include "framework/db/database.h"

namespace tarvo::app {

LookupQuery::LookupQuery(QString select) : select_(std::move(select)) {}

LookupQuery &LookupQuery::where(const QString &condition, const QVariantList &values)
{
    // Conditions are later joined bare with AND, so one holding an OR needs its own parentheses.
    // Too few or too many values here would shift those of every later mark.
    conditions_ << condition;
    params_ << values;
    return *this;
}

LookupQuery &LookupQuery::whereWhenNotZero(const QString &column, int value)
{
    if (value != 0)
        where(column + QStringLiteral(" = ?"), {value});
    return *this;
}

LookupQuery &LookupQuery::orderBy(const QString &columns)
{
    order_ = columns;
    return *this;
}

QString LookupQuery::sql() const
{
    QString sql = select_;
    if (!conditions_.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions_.join(QStringLiteral(" AND "));
    if (!order_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order_;
    return sql;
}

db::RowSet LookupQuery::open(db::Database &db) const
{
    QSqlQuery query = db.exec(sql(), params_);
    return db::RowSet::fromQuery(query);
}

QString trimmedFlag(const QString &flag)
{
    return flag.trimmed();
}

void restrictToVisibleBranches(LookupQuery &query, const QString &column, const LookupScope &scope)
{
    // A user with no rows in the visibility table matches no branch at all, so the list comes out
    // empty.
    query.where(column + QStringLiteral(" IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL"
                                        " WHERE COD_EMP = ? AND COD_USER = ?)"),
                {scope.company, scope.user});
}

void restrictToVisibleSupervisors(LookupQuery &query, const QString &column,
                                  const LookupScope &scope)
{
    query.where(column + QStringLiteral(" IN (SELECT COD_SUPVDA FROM TUSUARIOS_VISSUPER"
                                        " WHERE COD_EMP = ? AND COD_USER = ?)"),
                {scope.company, scope.user});
}

bool allowsAllItem(db::Database &db, const QString &flag, qsizetype listed,
                   const QString &registerTable)
{
    if (flag == QLatin1String("N"))
        return true;
    if (flag != QLatin1String("S"))
        return false;
    // `listed` must be counted before the "all" item is added: 12 listed against 12 in the
    // register allow it, 9 against 12 do not.
    const QVariant total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + registerTable);
    return total.toLongLong() == listed;
}

QString zeroFilled(const QVariant &code, int width)
{
    return CompletaZeros(code, width, 0);
}

QString blankFilled3(const QVariant &code)
{
    return CompletaEspacos(code, 3, QStringLiteral("D"));
}

QString storedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString trimmedText(const QVariant &value)
{
    return storedText(value).trimmed();
}

QString codeItem(const QString &code, const QString &description)
{
    return code + QLatin1Char('-') + description;
}

void addAllItem(LookupItems &items, bool addAll, const QString &text)
{
    // The null value sets this item apart from one carrying a code. It goes to the end of the list
    // as it stands, so it comes first only when added before the rows.
    if (addAll)
        items.append({QVariant(), text});
}

} // namespace tarvo::app
