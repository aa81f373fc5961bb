#include "invoicing/situacao_nota.h"

namespace tarvo::invoicing {

bool NotaCancelada(const QString &flag, const QString &nfeStatus)
{
    return flag.trimmed() == QLatin1String("C") || nfeStatus.trimmed() == QLatin1String("1");
}

QString CondicaoNotaCancelada(const QString &alias)
{
    // Never null, so that it can be negated.
    return QStringLiteral("(COALESCE(%1FLAG, '') = 'C' OR COALESCE(%1NFE_STATUS, '') = '1')")
        .arg(alias);
}

} // namespace tarvo::invoicing
