#include "receivables/movimentacao_cliente.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QList<MovimentoCliente> PRC_ERP_MOVIMENTACAO_CLIENTE(db::Database &db, int empresa, int codDiv,
                                                     int codCli, const QDate &inicio,
                                                     const QDate &fim)
{
    QVariantList params{empresa, codCli, QDateTime(inicio, QTime()),
                        QDateTime(fim.addDays(1), QTime())};
    QString sql =
        u"SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.DATA, P.DT_ENTREGA, P.VR_PEDIDO,"
        " CASE P.SITUACAO WHEN 'F' THEN 'FINALIZADO' WHEN 'A' THEN 'ABERTO'"
        " WHEN 'S' THEN 'EM SEPARAÇÃO' WHEN 'P' THEN 'EM PROCESSO' WHEN 'C' THEN 'CANCELADO'"
        " END, M.APELIDO, P.COD_PAGTO, C.DESCRICAO, M.HAB_FINANCEIRO"
        " FROM PV_PEDIDO P LEFT JOIN VD_TIPOMOVTO M ON M.COD_EMP = P.COD_EMP"
        " AND M.COD_TIPO_OP = P.TIPO_MOVTO"
        " LEFT JOIN TCPG C ON C.COD_EMP = P.COD_EMP AND C.COD_PAGTO = P.COD_PAGTO"
        " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND P.DATA >= ? AND P.DATA < ?"_s;
    if (codDiv != 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << codDiv;
    }
    sql += u" ORDER BY P.DATA, P.COD_PED"_s;
    QList<MovimentoCliente> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        MovimentoCliente m;
        m.codEmp = q.value(0).toInt();
        m.codDiv = q.value(1).toInt();
        m.codPed = q.value(2).toInt();
        m.data = q.value(3).toDateTime();
        m.dtEntrega = q.value(4).toDateTime();
        m.vrPedido = q.value(5).toDouble();
        m.situacao = q.value(6).toString();
        m.tipoMovto = q.value(7).toString().trimmed();
        if (!q.value(8).isNull())
            m.codPagto = q.value(8).toString() + u" - "_s + q.value(9).toString().trimmed();
        m.habFinanceiro = q.value(10).toString().trimmed();
        linhas << m;
    }
    return linhas;
}

} // namespace tarvo::receivables
