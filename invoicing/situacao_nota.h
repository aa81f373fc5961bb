#pragma once

// The one reading of an invoice's cancellation that every tax file and book shares. An invoice
// is cancelled once the ERP recorded it (FLAG 'C') or once the authority took its cancellation
// event (NFE_STATUS '1'), even while its reversal in the ERP is still to run: both are the same
// legal state, and a file that read only one of them would disagree with the others.

#include <QString>

namespace tarvo::invoicing {

bool NotaCancelada(const QString &flag, const QString &nfeStatus);

// The same rule as an SQL condition over NF_LANC's columns under `alias` ("L." or "").
QString CondicaoNotaCancelada(const QString &alias);

} // namespace tarvo::invoicing
