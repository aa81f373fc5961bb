#pragma once

// The Genexis monthly visit plan: per customer, 31 letters "S"/"N" for the days of the month
// on which a seller visits, made from the customer's weekday rules with a calendar built here
// (no database call per day).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::integrations {

// A row of the customer's visit plan (TROTEIRO_VISITA).
struct RegraVisitaGenexis {
    QString diaSemana; // "SEGUNDA-FEIRA" … "DOMINGO"
    int tipo = 0;      // 0 every week, 1 every other week, 2 one week of the month
    int semana = 0;    // week of the month, for type 2
    int paridade = 0;  // ISO week parity (1 odd, 0 even), for type 1
};

// "SEGUNDA-FEIRA" … "DOMINGO" for Qt's day of the week 1 … 7.
QString NomeDiaSemanaGenexis(int diaSemana);

// The ISO week of the month: weeks run Monday to Sunday and count in the month holding their
// Thursday, so a month's first days may be the last week of the month before.
int SemanaDoMesGenexis(const QDate &dia);

// The 31 letters of the month of `mes` for these rules; days beyond the month's end are "N".
// An every-other-week rule starts at its first day of the rule's parity and steps two of its
// weekdays at a time; at the year's turn, when no such day is left, it marks nothing more.
QString DiasVisitaGenexis(const QDate &mes, const QList<RegraVisitaGenexis> &regras);

struct ClientePlanoGenexis {
    QString cnpjCli;
    QString rota; // empty: 20 blanks
    QList<RegraVisitaGenexis> regras;
};

// The header (42 characters, month yyyymm of `mes`) and one 66-character line per customer; no
// customers, no records.
QList<QByteArray> RegistrosPlanoVisitaGenexis(const QString &cnpjFabricante,
                                              const QString &cnpjDist, const QDate &mes,
                                              const QList<ClientePlanoGenexis> &clientes);

} // namespace tarvo::integrations
