#pragma once

// What the EFD processing routines share: the company, branch list and period every one of them
// is called with, read into typed, bound values.

#include "framework/db/list_parameter.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::taxbooks {

struct PeriodoRotinaEFD {
    int empresa = 0;
    db::ListParameter filiais; // "(3, 12)" read as two bound codes
    QDate inicio;
    QDate fim;

    // "<prefix>COD_EMP = ? AND <prefix>COD_DIV IN (?, ?) AND <date> >= ? AND <date> < ?", the
    // period's last day included whatever time of day a timestamp column keeps.
    QString condicao(const QString &prefixo, const QString &colunaData) const;
    QVariantList valores() const;
};

// The branch list "(3, 12)" read as bound codes; an empty list or an invalid date is refused.
PeriodoRotinaEFD lePeriodoRotina(int PCOD_EMP, const QString &PCOD_DIV, const QDate &PDT_INI,
                                 const QDate &PDT_FIM);

// A page of documents is read by the range of its keys, the lowest and highest (bound to
// "BETWEEN ? AND ?"), and the rows of the range off the page are dropped here. A list of a few
// hundred keys seems, to a planner without statistics, to take most of the table, which it then
// reads whole for every page; a page's keys are neighbours, so the range holds little else.
QVariantList faixaDasChaves(const QList<qint64> &chaves);
void somenteDasChaves(db::RowSet &linhas, const QString &coluna, const QList<qint64> &chaves);

} // namespace tarvo::taxbooks
