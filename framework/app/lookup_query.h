#pragma once

// What the lookup lists share: a statement assembled from fixed fragments with its bound
// values, the users' visibility conditions, the "all" item rule and the item text forms.

#include "framework/app/lookup_lists.h"

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::app {

class LookupQuery {
public:
    // `select` is "SELECT … FROM …" written in the code, never taken from input.
    explicit LookupQuery(QString select);

    // Adds "AND condition"; the condition's "?" marks take `values` in order.
    LookupQuery &where(const QString &condition, const QVariantList &values = {});
    // "COLUMN = ?" only when the value is not 0 (0 stands for "any").
    LookupQuery &whereWhenNotZero(const QString &column, int value);
    LookupQuery &orderBy(const QString &columns);

    QString sql() const;
    const QVariantList &params() const { return params_; }
    db::RowSet open(db::Database &db) const;

private:
    QString select_;
    QStringList conditions_;
    QVariantList params_;
    QString order_;
};

// Visibility flag as the plain combo fillers read it (blanks removed).
QString trimmedFlag(const QString &flag);

// `column` among the branches of TUSUARIOS_VISFILIAL of the scope's user and company.
void restrictToVisibleBranches(LookupQuery &query, const QString &column, const LookupScope &scope);
// `column` among the supervisors of TUSUARIOS_VISSUPER of the scope's user and company.
void restrictToVisibleSupervisors(LookupQuery &query, const QString &column,
                                  const LookupScope &scope);

// The "all" item under a visibility rule: with the flag "N" always; with "S" only when the
// user sees as many rows as the whole register holds (counted over every company, so a
// restricted user of a database with several companies never gets it); with any other flag
// never.
bool allowsAllItem(db::Database &db, const QString &flag, qsizetype listed,
                   const QString &registerTable);

// Item text forms.
QString zeroFilled(const QVariant &code, int width); // "7" → "007"; longer codes kept whole
QString blankFilled3(const QVariant &code);          // cut to 3 or right-filled with blanks
QString storedText(const QVariant &value);           // as stored (null → "")
QString trimmedText(const QVariant &value);

// Code "-" description.
QString codeItem(const QString &code, const QString &description);

// Appends the "all" item when asked.
void addAllItem(LookupItems &items, bool addAll, const QString &text);

} // namespace tarvo::app
