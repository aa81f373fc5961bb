#include "invoicing/order_volumes.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::invoicing {

namespace {

const QString volumeRoutine = QStringLiteral("SP_ERP_CONS_QTDVOLUME_PEDIDO");

QList<int> pedidosDe(const QVariant &value)
{
    QList<int> pedidos;
    if (value.isNull())
        return pedidos;
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : value.toList())
            pedidos.append(v.toInt());
        return pedidos;
    }
    bool ok = false;
    const int one = value.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Pedidos inválidos para o cálculo de volumes."));
    pedidos.append(one);
    return pedidos;
}

void volumes(db::RoutineContext &call)
{
    const QList<int> pedidos = pedidosDe(call.param(QStringLiteral("@PCOD_PED")));
    db::RowSet result;
    result.columns = {QStringLiteral("VOLUME_CALCULADO")};
    if (pedidos.isEmpty()) {
        call.addResultSet(result);
        return;
    }
    const int company = call.param(QStringLiteral("@PCOD_EMP")).toInt();
    const int branch = call.param(QStringLiteral("@PCOD_DIV")).toInt();
    QStringList marks;
    QVariantList values{company};
    for (int p : pedidos) {
        marks << QStringLiteral("?");
        values << p;
    }
    QString filial;
    if (branch > 0) {
        filial = QStringLiteral(" AND P.COD_DIV = ?");
        values << branch;
    }
    QSqlQuery q = call.db().exec(
        QStringLiteral(
            "SELECT P.COD_PED, P.VOLUME, (SELECT SUM(I.QTD_VOLUMES_IT) FROM PV_PED_ITEM I"
            " WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
            " AND COALESCE(I.CANCELADO, 'N') <> 'S')"
            " FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED IN (") +
            marks.join(QStringLiteral(", ")) + QStringLiteral(")") + filial,
        values);
    double total = 0;
    while (q.next()) {
        const double itens = q.value(2).toDouble();
        // VOLUME is text kept by the program; read it with a decimal point, never the locale's.
        total += itens > 0 ? itens
                           : QLocale::c().toDouble(q.value(1).toString().trimmed().replace(
                                 QLatin1Char(','), QLatin1Char('.')));
    }
    result.rows.append({total > 0 ? QVariant(ArredondaValor(total, 2)) : QVariant()});
    call.addResultSet(result);
}

} // namespace

QString CalculaQtdVolumePedido(db::Database &db, int company, int branch, const QList<int> &orders)
{
    db::StoredProc prc(db, volumeRoutine);
    prc.setParam(QStringLiteral("@PCOD_EMP"), company);
    QVariantList lista;
    for (int o : orders)
        lista << o;
    prc.setParam(QStringLiteral("@PCOD_PED"), lista);
    prc.setParam(QStringLiteral("@PCOD_DIV"), branch);
    const db::RowSet rows = prc.Open();
    const QVariant volume =
        rows.isEmpty() ? QVariant() : rows.value(0, QStringLiteral("VOLUME_CALCULADO"));
    if (volume.isNull() || volume.toString().trimmed().isEmpty())
        return QStringLiteral("1.00");
    return QString::number(volume.toDouble(), 'f', 2);
}

void registerOrderVolumeRoutine()
{
    db::registerRoutine({volumeRoutine,
                         {{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          {QStringLiteral("@PCOD_PED"), QMetaType::QVariantList},
                          {QStringLiteral("@PCOD_DIV"), QMetaType::Int}},
                         volumes});
}

} // namespace tarvo::invoicing
