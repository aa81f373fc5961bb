#pragma once

// What every sales report filter window shares with its rules: the period check, the period
// as printed and as bound to a timestamp column, the code of a combo item, and a code list as
// the headers print it.

#include "framework/app/sql_filters.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::reports {

inline const QString kDataInicialMaior = QStringLiteral("A data inicial é maior que a final!");

// `mensagem` when the final date is before the initial one, empty otherwise: equal dates are a
// one-day period.
QString ConferePeriodo(const QDate &ini, const QDate &fim,
                       const QString &mensagem = kDataInicialMaior);

// "10/03/2024 à 25/03/2024".
QString TextoPeriodo(const QDate &ini, const QDate &fim);

// The period over a timestamp column, both days whole: column >= inicio AND column < fimAberto.
struct LimitesPeriodo {
    QDateTime inicio;
    QDateTime fimAberto;
};
LimitesPeriodo Limites(const QDate &ini, const QDate &fim);

// The code before the first "-" of a plain combo item; the item for all ("000-TODOS") gives
// 0. An item whose code is not a number is refused (ConversionError), never read as "all".
int CodigoItem(const QString &item);

// True when the list holds the code 0 alone: the item for all, no restriction.
bool SemRestricao(const app::InListFilter &lista);

// The list as the headers print it: "(000)" for the item for all, else "(5,12)"; "()" empty.
QString TextoLista(const app::InListFilter &lista);

} // namespace tarvo::reports
