/*
 * Loads payment forms into a combo as text alone, with no item data, so a reader has to take the
 * code from the part before the hyphen.
 */
#include "receivables/ui/formas_pagamento.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QSqlQuery>

namespace tarvo::receivables {

QComboBox *CarregaFormasPagamento(db::Database &db, QComboBox *combo)
{
    combo->addItem(QStringLiteral(" "));
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ?"),
                          {db::currentCompany()});
    // Code 7 is written 007, and a code of four digits keeps them all.
    while (q.next())
        combo->addItem(QString::number(q.value(0).toInt()).rightJustified(3, QLatin1Char('0')) +
                       QLatin1Char('-') + q.value(1).toString().trimmed());
    // Index 0 is the blank item only if the combo came in empty.
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace tarvo::receivables
