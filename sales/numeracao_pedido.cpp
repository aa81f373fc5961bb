#include "sales/numeracao_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

namespace tarvo::sales {

int ProximoNumeroPedidoVenda(db::Database &db, int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    // Orders written before the counter existed (or by another path) stay below it.
    const qint64 largest =
        db.scalar(QStringLiteral("SELECT MAX(COD_PED) FROM PV_PEDIDO WHERE COD_EMP = ?"), {company})
            .toLongLong();
    return int(db::nextCounterValue(db, QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA"),
                                    QString::number(company), largest));
}

namespace {

void nextSalesOrderNumber(db::RoutineContext &call)
{
    bool ok = false;
    const int company = call.param(QStringLiteral("@PEMPCOD")).toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Informe a empresa."));
    call.setOutput(QStringLiteral("@PPEDNUM"), ProximoNumeroPedidoVenda(call.db(), company));
    call.setReturnValue(0);
}

} // namespace

void registerNumeracaoPedidoRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA"),
                         {{QStringLiteral("@PEMPCOD"), QMetaType::Int},
                          {QStringLiteral("@PPEDNUM"), QMetaType::Int, true}},
                         nextSalesOrderNumber});
}

} // namespace tarvo::sales
