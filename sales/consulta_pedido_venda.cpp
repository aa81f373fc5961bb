#include "sales/consulta_pedido_venda.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TotaisConsultaPedido TotaisPedidoConsulta(db::Database &db, int company, int order)
{
    TotaisConsultaPedido t;
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_DESC, VLR_FRETE, COD_DIV FROM PV_PEDIDO"
                          " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {company, order});
    if (!q.next())
        return t;
    const double pedido = q.value(0).toDouble();
    t.desconto = ArredondaValor(q.value(1).toDouble(), 2);
    t.frete = q.value(2).toDouble() > 0 ? ArredondaValor(q.value(2).toDouble(), 2) : 0;
    const int branch = q.value(3).toInt();
    q.finish();
    t.devolucao = ArredondaValor(
        db.scalar(u"SELECT COALESCE(SUM(P.VR_PEDIDO), 0) FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND"
                  " P.COD_DIV = ? AND P.COD_PED IN (SELECT D.COD_PED_DEV FROM PV_PED_DESCTO D"
                  " WHERE D.COD_EMP = ? AND D.COD_FIL = ? AND D.COD_PED = ?)"_s,
                  {company, branch, company, branch, order})
            .toDouble(),
        2);
    t.total = ArredondaValor(pedido + t.desconto + t.frete, 2);
    t.liquido = ArredondaValor(pedido + t.devolucao, 2);
    return t;
}

std::optional<double> RentabilidadePedido(db::Database &db, int company, int order)
{
    // Computed here rather than divided in SQL, where a zero cost fails the statement.
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_CUSTO FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                          " COD_PED = ?"_s,
                          {company, order});
    if (!q.next() || q.value(1).isNull() || q.value(1).toDouble() == 0)
        return std::nullopt;
    return ArredondaValor((q.value(0).toDouble() / q.value(1).toDouble() - 1) * 100, 2);
}

bool UsuarioTemItemMenu(db::Database &db, int company, int user, const QString &system, int menu,
                        int item)
{
    return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                     " AND UPPER(SISTEMA) = ? AND MENU = ? AND ITEM = ?"_s,
                     {company, user, system.toUpper(), menu, item})
               .toInt() > 0;
}

} // namespace tarvo::sales
