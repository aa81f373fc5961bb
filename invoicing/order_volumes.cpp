#include "invoicing/order_volumes.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::invoicing {

db::RowSet SP_ERP_CONS_QTDVOLUME_PEDIDO(db::Database &db, int PCOD_EMP, const QList<int> &PCOD_PED,
                                        int PCOD_DIV)
{
    db::RowSet result;
    result.columns = {QStringLiteral("VOLUME_CALCULADO")};
    if (PCOD_PED.isEmpty())
        return result;
    QStringList marks;
    QVariantList values{PCOD_EMP};
    for (int p : PCOD_PED) {
        marks << QStringLiteral("?");
        values << p;
    }
    QString filial;
    if (PCOD_DIV > 0) {
        filial = QStringLiteral(" AND P.COD_DIV = ?");
        values << PCOD_DIV;
    }
    QSqlQuery q =
        db.exec(QStringLiteral(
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
    return result;
}

QString CalculaQtdVolumePedido(db::Database &db, int company, int branch, const QList<int> &orders)
{
    const db::RowSet rows = SP_ERP_CONS_QTDVOLUME_PEDIDO(db, company, orders, branch);
    const QVariant volume =
        rows.isEmpty() ? QVariant() : rows.value(0, QStringLiteral("VOLUME_CALCULADO"));
    if (volume.isNull() || volume.toString().trimmed().isEmpty())
        return QStringLiteral("1.00");
    return QString::number(volume.toDouble(), 'f', 2);
}

} // namespace tarvo::invoicing
