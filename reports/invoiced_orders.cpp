#include "reports/invoiced_orders.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "reports/report_forms.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

db::RowSet ConsultaPedidosFaturados(db::Database &db, const ParametrosPedidosFaturados &p)
{
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    QString sql = u"SELECT * FROM VW_ERP_RELPEDFAT WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND SITUACAO = 'F'"_s;
    sql += p.tipoData == 1 ? u" AND DT_ENTREGA >= ? AND DT_ENTREGA < ?"_s
                           : u" AND DATA >= ? AND DATA < ?"_s;
    QVariantList values{p.COD_EMP, p.COD_DIV, periodo.inicio, periodo.fimAberto};
    if (p.COD_VEND != 0) {
        sql += u" AND COD_VEND = ?"_s;
        values << p.COD_VEND;
    }
    if (p.TIPO_MOVTO != 0) {
        sql += u" AND TIPO_MOVTO = ?"_s;
        values << p.TIPO_MOVTO;
    }
    sql += u" ORDER BY COD_PED, ITEM"_s;
    QSqlQuery q = db.exec(sql, values);
    return db::RowSet::fromQuery(q);
}

double TotalPedidosFaturados(const db::RowSet &rows)
{
    QSet<int> vistos;
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int pedido = rows.value(i, u"COD_PED"_s).toInt();
        if (vistos.contains(pedido))
            continue;
        vistos.insert(pedido);
        total += rows.value(i, u"VR_PEDIDO"_s).toDouble();
    }
    return ArredondaValor(total, 2);
}

} // namespace tarvo::reports
