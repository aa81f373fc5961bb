#pragma once

// The invoice number of an NF-e access key, for the logs of the sending and result steps.

#include <QString>

namespace tarvo::nfe {

class TdmNFe;

// NF of the NF_LANC row whose NFE_CHAVEACESSO is the key, trimmed; empty when none is, so a
// document never inherits the number of the one before it.
QString RetornaNFPelaChaveNFe(TdmNFe &dm, const QString &chave);

} // namespace tarvo::nfe
