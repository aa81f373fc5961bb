#include "reports/cancelled_orders.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The conditions both selections share, with their values appended to `values`.
QString condicoes(const ParametrosPedidosCancelados &p, QVariantList &values)
{
    static const QString datas[] = {u"PD.DATA"_s, u"PD.DT_ENTREGA"_s, u"PD.DATA_HORA_CANCEL"_s};
    const QString data = datas[std::clamp(p.tipoData, 0, 2)];
    const LimitesPeriodo periodo = Limites(p.dtIni, p.dtFim);
    QString sql = u" AND PD.COD_EMP = ? AND "_s + data + u" >= ? AND "_s + data + u" < ?"_s;
    values << p.COD_EMP << periodo.inicio << periodo.fimAberto;
    if (p.COD_FIL != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << p.COD_FIL;
    }
    if (!SemRestricao(p.vendedores)) {
        sql += u" AND PD.COD_VEND IN "_s + p.vendedores.sql;
        values << p.vendedores.values;
    }
    // A subquery rather than joins: a seller seen through two supervisor links counts once.
    if (p.HABVISSUPER.trimmed() == u"S"_s) {
        sql += u" AND PD.COD_VEND IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
               " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << p.COD_EMP << p.COD_USER;
    }
    return sql;
}

} // namespace

db::RowSet ConsultaPedidosCancelados(db::Database &db, const ParametrosPedidosCancelados &p)
{
    QVariantList values;
    const QString produto = db.dialect().integerCode(u"IT.COD_PROD"_s);
    QString sql =
        // "+PD.COD_PED": sorting by it, SQLite would walk every order along the key.
        u"SELECT +PD.COD_PED AS COD_PED, PD.DATA, C.NOME_FANTASIA, PD.DT_ENTREGA, V.NOME,"
        " CASE WHEN PD.SITUACAO = 'C' THEN 'S' ELSE 'N' END AS SITUACAO, PD.MOTIVO_CANCEL,"
        " PR.DESCRICAO, IT.CANCELADO, IT.MOTIVO_DIVERGENCIA, IT.QTD_SOLIC, PD.COD_EMP,"
        " PD.COD_VEND, IT.ITEM AS ITEM_ORDEM"
        // CROSS JOIN keeps the orders first, read along the period's index.
        " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM IT"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
        " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = IT.COD_EMP AND PR.COD_PROD = "_s +
        produto +
        u" WHERE IT.COD_EMP = PD.COD_EMP AND IT.COD_PED = PD.COD_PED"
        " AND COALESCE(PD.SITUACAO, '') <> 'A' AND IT.CANCELADO = 'S'"_s + condicoes(p, values);
    sql += u" UNION ALL SELECT +PD.COD_PED, PD.DATA, C.NOME_FANTASIA, PD.DT_ENTREGA, V.NOME, 'S',"
           " PD.MOTIVO_CANCEL, NULL, NULL, NULL, NULL, PD.COD_EMP, PD.COD_VEND, 0"
           " FROM PV_PEDIDO PD"
           " LEFT JOIN TCLIENTES C ON C.COD_EMP = PD.COD_EMP AND C.COD_CLI = PD.COD_CLI"
           " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = PD.COD_EMP AND V.COD_VEND = PD.COD_VEND"
           " WHERE PD.SITUACAO = 'C' AND NOT EXISTS (SELECT 1 FROM PV_PED_ITEM X"
           " WHERE X.COD_EMP = PD.COD_EMP AND X.COD_PED = PD.COD_PED AND X.CANCELADO = 'S')"_s +
           condicoes(p, values);
    sql += SemRestricao(p.vendedores) ? u" ORDER BY 5, 1, 14"_s : u" ORDER BY 1, 14"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows = db::RowSet::fromQuery(q);
    // The item's place only orders the rows.
    const qsizetype c = rows.columns.indexOf(u"ITEM_ORDEM"_s);
    if (c >= 0) {
        rows.columns.removeAt(c);
        for (QVariantList &r : rows.rows)
            r.removeAt(c);
    }
    return rows;
}

} // namespace tarvo::reports
