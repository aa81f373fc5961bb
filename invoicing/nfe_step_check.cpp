#include "invoicing/nfe_step_check.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

QString RetornaSerieNFFilial(db::Database &db, int empresa, int filial)
{
    const QVariant serie =
        db.scalar(QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial});
    return serie.isNull() ? QStringLiteral("0") : serie.toString().trimmed();
}

bool ValidaEtapaNFe(db::Database &db, int empresa, int filial, int nf, int etapa)
{
    if (etapa < 0 || etapa > 2)
        return false;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT FLAG, NFE_STATUS, NFE_SITUACAO, NFE_PROTOCOLO_NFE FROM NF_LANC"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND NF = ? AND TRIM(SERIE) = ?"),
        {empresa, filial, nf, RetornaSerieNFFilial(db, empresa, filial)});
    if (!q.next())
        return false;
    const auto texto = [&q](int i) { return q.value(i).toString().trimmed(); };
    if (texto(0) != QLatin1String("I"))
        return false;
    const QString status = texto(1), situacao = texto(2);
    const bool protocolo = !texto(3).isEmpty();
    switch (etapa) {
    case 0:
        return status.isEmpty() && situacao == QLatin1String("1") && !protocolo;
    case 1:
        return status.isEmpty() && situacao == QLatin1String("4") && !protocolo;
    default:
        return status == QLatin1String("0") && situacao == QLatin1String("5") && protocolo;
    }
}

} // namespace tarvo::invoicing
