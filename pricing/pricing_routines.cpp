#include "pricing/pricing_routines.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

namespace tarvo::pricing {

namespace {

using T = QMetaType::Type;

void updateBranchListItems(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QVariant company = call.param(QStringLiteral("@PCOD_EMP"));
    const QVariant branch = call.param(QStringLiteral("@PCOD_FIL"));
    const QVariant product = call.param(QStringLiteral("@PCOD_PROD"));
    const double purchase = call.param(QStringLiteral("@PVR_COMPRA")).toDouble();
    const double sale = call.param(QStringLiteral("@PVR_VENDA")).toDouble();

    struct List {
        QString code;
        int base;
        double readjust;
    };
    QList<List> lists;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COD_LSTPRC, TIPO_ALTERACAO, PERCREAJUSTEPADRAO"
                               " FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_FIL_PDR = ?"),
                {company, branch});
    while (q.next())
        lists.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble()});

    for (const List &list : lists) {
        const double cost = list.base == 1 ? purchase : sale;
        const double price = ArredondaValor(cost * (1 + list.readjust / 100), 2);
        db.exec(QStringLiteral("UPDATE VD_LISTAPRECO_ITEM SET VR_CUSTO_ATUAL = ?, VR_VENDA = ?"
                               " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                {cost, price, company, list.code, product});
    }
    call.setReturnValue(0);
}

} // namespace

void registerPricingRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_FIL"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::Int},
                          {QStringLiteral("@PVR_COMPRA"), T::Double},
                          {QStringLiteral("@PVR_VENDA"), T::Double}},
                         updateBranchListItems});
}

} // namespace tarvo::pricing
