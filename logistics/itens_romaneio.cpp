#include "logistics/itens_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString rotina = u"SP_ERP_CONS_ITENS_ROM"_s;

void consultaItens(db::RoutineContext &call)
{
    QSqlQuery q = call.db().exec(u"SELECT COD_PED FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND"
                                 " ROMID = ? AND TIPO_DOCTO = 'PD'"
                                 " ORDER BY COALESCE(SEQ, 0), COD_PED"_s,
                                 {call.param(u"@PCOD_EMP"_s), call.param(u"@PROMID"_s)});
    db::RowSet rows;
    rows.columns = {u"COD_PED"_s};
    while (q.next())
        rows.rows.append(QVariantList{q.value(0).toInt()});
    call.addResultSet(std::move(rows));
}

} // namespace

QList<int> PedidosDoRomaneio(db::Database &db, int company, int load)
{
    db::StoredProc sp(db, rotina);
    sp.setParam(u"@PCOD_EMP"_s, company);
    sp.setParam(u"@PROMID"_s, load);
    const db::RowSet rows = sp.Open();
    QList<int> pedidos;
    for (int i = 0; i < rows.rows.size(); ++i)
        pedidos << rows.value(i, u"COD_PED"_s).toInt();
    return pedidos;
}

void registerItensRomaneioRoutines()
{
    db::registerRoutine(
        {rotina, {{u"@PCOD_EMP"_s, QMetaType::Int}, {u"@PROMID"_s, QMetaType::Int}}, consultaItens});
}

} // namespace tarvo::logistics
