#pragma once

// Reading the parameters of the stock report routines: whole numbers, choices, S/N flags and
// code lists arrive as values or texts from the windows and are checked before they are bound.
// Anything malformed is refused with tarvo::Error naming the parameter, whose name is given
// without its "@" ("PORDEM" gives "Valor inválido em @PORDEM: \"7\".").

#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::stock {

// A whole number from `low` to `high`.
int OpcaoParametro(int value, const QString &parameter, int low, int high);

// A whole number in a text; refused when missing or not a number.
int CodigoParametro(const QString &value, const QString &parameter);

// 'S' or 'N', in any case.
bool FlagParametro(const QString &value, const QString &parameter);

// " AND <column> IN (?, ?)" for a non-empty list, the codes appended to `params`; empty for
// none. `column` is a fixed name of the caller's statement, never typed text.
QString FiltroCodigos(const QString &column, const QList<int> &codes, QVariantList &params);

// The checked codes joined with ", "; "0" when none is checked.
QString MontaListaCodigos(const QList<int> &codes);

} // namespace tarvo::stock
