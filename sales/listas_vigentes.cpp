#include "sales/listas_vigentes.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

#include <QDateTime>

namespace tarvo::sales {

void CarregaListasPrecoVigentes(db::Dataset &query)
{
    if (!query.database())
        throw Error(QStringLiteral("Consulta sem conexão."));
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    // Validity counts whole days: the bounds are timestamps, so today runs up to tomorrow.
    const QDate hoje = db::DataServidor(*query.database()).date();
    query.Close();
    query.setSql(QStringLiteral(
        "SELECT COD_LSTPRC, DESCRICAO, ABREVIACAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
        " ATIVO = 'S' AND DT_VIGENCIA_INICIO < ? AND DT_VIGENCIA_FINAL >= ? ORDER BY COD_LSTPRC"));
    query.setParams({company.companyCode, QDateTime(hoje.addDays(1), QTime(0, 0)),
                     QDateTime(hoje, QTime(0, 0))});
    query.Open();
}

} // namespace tarvo::sales
