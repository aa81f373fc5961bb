#include "sales/bonificacao_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "sales/numeracao_pedido.h"

#include <QSqlQuery>
#include <QVariant>

#include <set>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

struct ItemBonus {
    QVariant COD_PROD, UNID, COD_SET, COD_FIL_EST_FISICO;
    double QTD = 0;
    double VR_UNIT = 0;
};

} // namespace

void PRC_ERP_INSERE_BONIF(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &)
{
    db::Transaction tx(db);
    const int empresa = PCOD_EMP;
    const int pedido = PCOD_PED;

    QList<ItemBonus> itens;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, UNID, COD_SET, COD_FIL_EST_FISICO,"
                          " QTD_BONIFICACAO_INTDUAL, VR_UNIT FROM PV_PED_ITEM"
                          " WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(CANCELADO, 'N') <> 'S'"
                          " AND QTD_BONIFICACAO_INTDUAL > 0 ORDER BY ITEM"_s,
                          {empresa, pedido});
    while (q.next())
        itens.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4).toDouble(),
                      q.value(5).toDouble()});
    if (itens.isEmpty()) {
        tx.commit();
        return;
    }

    int bonus = db.scalar(u"SELECT MIN(COD_PED_BON) FROM PV_PEDIDO_BONIF"
                          " WHERE COD_EMP = ? AND COD_PED_ORIG = ?"_s,
                          {empresa, pedido})
                    .toInt();
    if (bonus > 0) {
        db.exec(u"DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"_s, {empresa, bonus});
        db.exec(u"DELETE FROM PV_PED_ITEM_BONIF WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {empresa, bonus});
    } else {
        bonus = ProximoNumeroPedidoVenda(db, empresa);
        const QVariant tipo = db.scalar(
            u"SELECT COALESCE(T.COD_TIPO_OP_BONIFICACAO_DORI, P.TIPO_MOVTO) FROM PV_PEDIDO P"
            " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
            " WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
            {empresa, pedido});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " COD_FPG, DATA, DT_VECTO, DT_ENTREGA, SITUACAO, FLAG, COD_ENDERECO,"
                " USUARIO_CADASTRO, DATA_HORA_CADASTRO, TIPO_MOVTO, COD_PED_ORIGEM, VR_PEDIDO)"
                " SELECT COD_EMP, ?, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, COD_FPG, DATA,"
                " DT_VECTO, DT_ENTREGA, SITUACAO, FLAG, COD_ENDERECO, USUARIO_CADASTRO,"
                " DATA_HORA_CADASTRO, ?, COD_PED, 0 FROM PV_PEDIDO"
                " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {bonus, tipo, empresa, pedido});
        db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG)"
                " VALUES (?, ?, ?)"_s,
                {empresa, bonus, pedido});
    }

    double total = 0;
    int item = 0;
    std::set<QString> produtos;
    for (const ItemBonus &i : itens) {
        const double valor = ArredondaValor(i.QTD * i.VR_UNIT, 2);
        total = ArredondaValor(total + valor, 2);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                " QTD_SOLIC, VR_UNIT, VR_VENDA_ORIG, VR_TOTAL, CANCELADO, TIPO_OPER, COD_SET,"
                " COD_FIL_EST_FISICO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'VDA', ?, ?)"_s,
                {empresa, bonus, ++item, i.COD_PROD, i.UNID, i.QTD, i.QTD, i.VR_UNIT, i.VR_UNIT,
                 valor, i.COD_SET, i.COD_FIL_EST_FISICO});
        if (produtos.insert(i.COD_PROD.toString().trimmed()).second)
            db.exec(u"INSERT INTO PV_PED_ITEM_BONIF (COD_EMP, COD_PED, COD_PROD)"
                    " VALUES (?, ?, ?)"_s,
                    {empresa, bonus, i.COD_PROD.toString().trimmed().toInt()});
    }
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {total, empresa, bonus});
    tx.commit();
}

} // namespace tarvo::sales
