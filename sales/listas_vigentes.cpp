/*
 * Answers two questions from VD_LISTAPRECO: which price lists are in force on the server's date,
 * and whether one given code is. Both queries end in the same condition and take the same pair of
 * date bounds, so a list offered by the first also passes the second on that day. The bounds are
 * appended after the other parameters because the shared condition closes the WHERE clause.
 */
#include "sales/listas_vigentes.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

#include <QDateTime>

namespace tarvo::sales {

namespace {

// Validity counts whole days: the bounds are timestamps, so today runs up to tomorrow.
const char *const kVigente =
    " ATIVO = 'S' AND DT_VIGENCIA_INICIO < ? AND DT_VIGENCIA_FINAL >= ?";

// In placeholder order, start bound first: on 10 March it gives 11 March 00:00 and 10 March 00:00,
// so a list starting today at 15:00 or ending today at 00:00 still counts.
QVariantList limitesDeHoje(db::Database &db)
{
    const QDate hoje = db::DataServidor(db).date();
    return {QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))};
}

} // namespace

void CarregaListasPrecoVigentes(db::Dataset &query)
{
    if (!query.database())
        throw Error(QStringLiteral("Consulta sem conexão."));
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    query.Close();
    query.setSql(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO, ABREVIACAO FROM VD_LISTAPRECO"
                                " WHERE COD_EMP = ? AND") +
                 QLatin1StringView(kVigente) + QStringLiteral(" ORDER BY COD_LSTPRC"));
    query.setParams(QVariantList{company.companyCode} + limitesDeHoje(*query.database()));
    query.Open();
}

bool ListaPrecoVigente(db::Database &db, int company, const QString &code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                     " COD_LSTPRC = ? AND") +
                          QLatin1StringView(kVigente),
                      QVariantList{company, code} + limitesDeHoje(db))
                .isNull();
}

} // namespace tarvo::sales
