#pragma once

// Date texts, periods, month and weekday names, Brazilian time-zone offsets and the calendar
// of movable feasts. Screens show "dd/MM/yyyy"; the server clock lives in framework/db.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo {

// Reads "dd/MM/yyyy" (also d/M/yy; two-digit years fall within 50 years of today).
std::optional<QDate> lerDataBR(const QString &text);

// "dd/MM/yyyy" → "yyyy-MM-dd". A text that is not a date shows "Data Inválida !" and gives no
// value, so the caller stops instead of running SQL that fails or matches nothing.
std::optional<QString> DataParaSQL(const QString &text);
QString DataSQLParaBR(const QString &text);
bool EhDataValida(const QString &text);
QString MilissegundosParaHora(qint64 milliseconds);

// "mm/yyyy" → first / last day; an invalid QDate when a part is not a number; throws
// ConversionError when the month is outside 1..12.
QDate PrimeiroDiaMes(const QString &monthYear);
QDate UltimoDiaMes(const QString &monthYear);
QString MesAnterior(int month);
QString AnoMesAnterior(int month, int year);

QString NomeMes(const QString &twoDigitMonth);
QString MesAnoAbreviado(const QDate &date);
QString DiaSemanaExtenso(const QDate &date);

QString FusoHorarioUF(const QString &uf, const QDateTime &when);
// The wall clock of a state (UF) at a moment that knows its zone (UTC, an offset, or this
// machine's local time), carrying the state's offset: the date and time an issuer there writes,
// whatever zone the machine runs in. A state the table does not know keeps Brasília's.
QDateTime HoraNaUF(const QDateTime &moment, const QString &uf);
bool EmHorarioVerao(const QString &uf, const QDateTime &when);
QDate InicioHorarioVerao(int year);
QDate FimHorarioVerao(int year);
QDate TerceiroDomingo(int year, int month);
QDate DataCarnaval(int year);
QDate DataPascoa(int year);

} // namespace tarvo
