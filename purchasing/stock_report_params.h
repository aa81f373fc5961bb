#pragma once

// Parameters the stock report routines share: typed dates and the code lists the windows send
// as "(1,2)" texts, read by db::parseListParameter and bound one "?" each.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class RoutineContext;
class Database;
} // namespace tarvo::db

namespace tarvo::purchasing {

// A date parameter (a QDate, a QDateTime or an ISO text); refused when it is not a date.
QDate DataParametroRelatorio(db::RoutineContext &call, const QString &name);

// " AND <column> IN (?,?)" for the list's codes; nothing when it holds the code 0 (all); an
// empty list selects nothing. `column` is a fixed name of the caller's statement.
QString FiltroListaCodigos(db::RoutineContext &call, const QString &name, const QString &column,
                           QVariantList &params);

// The code of a product as users see it: its text code, else its number.
QString CodigoExibicao(const QVariant &textCode, const QVariant &code);

} // namespace tarvo::purchasing
