#pragma once

// Parameters the stock report routines share: typed dates and the code lists the windows send
// as "(1,2)" texts, read by db::parseListParameter and bound one "?" each.

#include "stock/stock_balance_routines.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::purchasing {

// " AND <column> IN (?,?)" for the codes of the list `codigos` as the windows send it ("(1,2)");
// nothing when it holds the code 0 (all); an empty list selects nothing. `column` is a fixed
// name of the caller's statement.
QString FiltroListaCodigos(const QString &codigos, const QString &column, QVariantList &params);

// The checks below name the parameter in their refusal; `name` is given without its "@"
// ("PORDEM" gives "Valor inválido em @PORDEM: \"7\".").

// A date parameter's value; refused naming the parameter when it is not a valid date.
QDate DataParametroRelatorio(const QString &name, const QDate &value);

// A whole number from `low` to `high`; anything else is refused naming the parameter.
int OpcaoParametroRelatorio(const QString &name, int value, int low, int high);

// 'S' or 'N', in any case; anything else is refused naming the parameter.
bool FlagParametroRelatorio(const QString &name, const QString &value);

// The physical and fiscal balances of the branch's products from the movement history, up to
// (not including) `limite`, keyed by the product whose stock moved; a few statements in
// batches of products, each product's rows read by the history's key
// (stock::SomasMovimentosPorCodigo); `quais` the quantities read, the other left at zero.
struct SaldoRelatorio {
    double fisico = 0;
    double fiscal = 0;
};
QHash<int, SaldoRelatorio> SaldosAteData(db::Database &db, int empresa, int filial,
                                         const QList<int> &produtos, const QDateTime &limite,
                                         stock::QuantidadesMovimento quais =
                                             stock::QuantidadesMovimento::Ambas);

// The code of a product as users see it: its text code, else its number.
QString CodigoExibicao(const QVariant &textCode, const QVariant &code);

} // namespace tarvo::purchasing
