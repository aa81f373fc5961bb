#pragma once

// One instalment of a receivable title, written for the areas that create titles of their own
// (the container credit of a manual stock entry). It joins the caller's transaction.

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvo::receivables {

class Tdm_crp;

// Inserts one CR_PARCELAS row: both due dates the given date; with an order discount (not
// null, not blank) VR_DESC_ORIG_PEDIDO and the boleto message built from it and the due date,
// else NULL for both. Titles without a series are stored with an empty SERIE. A database error
// reaches the caller.
void InsereParcelaReceber(Tdm_crp &dm, int company, int title, const QString &titleType,
                          int instalment, double value, const QDate &dueDate,
                          const QString &situation, int branch, double commission,
                          const QVariant &orderDiscount, const QString &series = QString());

} // namespace tarvo::receivables
