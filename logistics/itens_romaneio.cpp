#include "logistics/itens_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONS_ITENS_ROM(db::Database &db, int PCOD_EMP, int PROMID)
{
    QSqlQuery q = db.exec(u"SELECT COD_PED FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND"
                          " ROMID = ? AND TIPO_DOCTO = 'PD'"
                          " ORDER BY COALESCE(SEQ, 0), COD_PED"_s,
                          {PCOD_EMP, PROMID});
    db::RowSet rows;
    rows.columns = {u"COD_PED"_s};
    while (q.next())
        rows.rows.append(QVariantList{q.value(0).toInt()});
    return rows;
}

QList<int> PedidosDoRomaneio(db::Database &db, int company, int load)
{
    const db::RowSet rows = SP_ERP_CONS_ITENS_ROM(db, company, load);
    QList<int> pedidos;
    for (int i = 0; i < rows.rows.size(); ++i)
        pedidos << rows.value(i, u"COD_PED"_s).toInt();
    return pedidos;
}

} // namespace tarvo::logistics
