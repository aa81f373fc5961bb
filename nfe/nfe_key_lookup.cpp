/*
 * Finds an invoice number with one parameterised query; a null result becomes an empty string,
 * never an error.
 */
#include "nfe/nfe_key_lookup.h"

#include "framework/db/database.h"
#include "nfe/tdm_nfe.h"

namespace tarvo::nfe {

QString RetornaNFPelaChaveNFe(TdmNFe &dm, const QString &chave)
{
    const QVariant nf = dm.adoconn().scalar(
        QStringLiteral("SELECT NF FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"), {chave});
    return nf.isNull() ? QString() : nf.toString().trimmed();
}

} // namespace tarvo::nfe
