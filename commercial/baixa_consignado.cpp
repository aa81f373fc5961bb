#include "commercial/baixa_consignado.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

// The orders of the company that count as consigned (alias P).
const QString kConsignado = QStringLiteral(
    "P.COD_EMP = ? AND COALESCE(P.SITUACAO, '') <> 'C' AND EXISTS (SELECT 1 FROM VD_TIPOMOVTO T "
    "WHERE T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO AND T.CONSIGNACAO = 'S')");

QString modoDe(const QString &baixado)
{
    const QString modo = baixado.trimmed().toUpper();
    if (modo != QLatin1String("S") && modo != QLatin1String("N"))
        throw Error(QStringLiteral("Situação de baixa inválida: \"%1\".").arg(modo));
    return modo;
}

void exigePedidoConsignado(db::Database &db, int empresa, int filial, int pedido)
{
    if (db.scalar(QStringLiteral("SELECT P.COD_PED FROM PV_PEDIDO P WHERE ") + kConsignado +
                      QStringLiteral(" AND P.COD_DIV = ? AND P.COD_PED = ?"),
                  {empresa, filial, pedido})
            .isNull())
        throw Error(QStringLiteral("O pedido %1 não é um pedido consignado da filial %2.")
                        .arg(pedido)
                        .arg(filial));
}

} // namespace

PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Result
PRC_VD_BAIXA_CONSIGNADO_PESQUISA(db::Database &db, const PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const int cliente = args.PCOD_CLI;
    const int pedIni = args.PPEDINI;
    const int pedFim = args.PPEDFIM;
    const QString modo = modoDe(args.PBAIXADO);
    const QDate inicio = args.PDATAINI;
    const QDate fim = args.PDATAFIM;

    QString sql =
        QStringLiteral("SELECT P.COD_PED, COALESCE(C.RAZAO_SOCIAL, ''), COALESCE(P.VR_PEDIDO, 0), "
                       "P.DT_ENTREGA, P.COD_DIV FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON "
                       "C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE ") +
        kConsignado +
        QStringLiteral(" AND P.COD_DIV = ? AND P.DT_ENTREGA >= ? AND P.DT_ENTREGA < ? "
                       "AND %1 EXISTS (SELECT 1 FROM VD_PEDIDO_CONSIG_BAIXA B WHERE "
                       "B.COD_EMP = P.COD_EMP AND B.COD_PED = P.COD_PED AND "
                       "B.BAIXADO = 'S')")
            .arg(modo == QLatin1String("S") ? QString() : QStringLiteral("NOT"));
    QVariantList params{empresa, filial, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))};
    if (cliente > 0) {
        sql += QStringLiteral(" AND P.COD_CLI = ?");
        params << cliente;
    }
    if (pedIni > 0) {
        sql += QStringLiteral(" AND P.COD_PED >= ?");
        params << pedIni;
    }
    if (pedFim > 0) {
        sql += QStringLiteral(" AND P.COD_PED <= ?");
        params << pedFim;
    }
    sql += QStringLiteral(" ORDER BY P.COD_PED");
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_PED_CONSIG"),   QStringLiteral("CLIENTE"),
                    QStringLiteral("VR_PEDIDO"),        QStringLiteral("DT_ENTREGA"),
                    QStringLiteral("COD_PED_ORIGINAL"), QStringLiteral("COD_DIV")};
    while (q.next())
        rows.rows.append({q.value(0).toInt(), q.value(1).toString().left(131),
                          ArredondaValor(q.value(2).toDouble(), 2), db::toDate(q.value(3)),
                          q.value(0).toInt(), q.value(4).toInt()});
    PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Result result;
    result.returnValue = 0;
    result.rows = std::move(rows);
    return result;
}

PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA_Result
PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                      const QString &PBAIXADO, int PCODPEDCONSIG)
{
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    const int pedido = PCODPEDCONSIG;
    const QString modo = modoDe(PBAIXADO);
    db::Transaction tx(db);
    exigePedidoConsignado(db, empresa, filial, pedido);
    const QDateTime agora = db.serverDateTime();
    // Conditional writes: of two workstations settling one order, only one changes it.
    QSqlQuery q =
        modo == QLatin1String("S")
            ? db.exec(QStringLiteral(
                          "INSERT INTO VD_PEDIDO_CONSIG_BAIXA (COD_EMP, COD_PED, COD_DIV, BAIXADO, "
                          "DT_ALTERACAO) VALUES (?, ?, ?, 'S', ?) ON CONFLICT (COD_EMP, COD_PED) "
                          "DO UPDATE SET BAIXADO = 'S', COD_DIV = EXCLUDED.COD_DIV, "
                          "DT_ALTERACAO = EXCLUDED.DT_ALTERACAO "
                          "WHERE VD_PEDIDO_CONSIG_BAIXA.BAIXADO <> 'S' RETURNING COD_PED"),
                      {empresa, pedido, filial, agora})
            : db.exec(QStringLiteral("UPDATE VD_PEDIDO_CONSIG_BAIXA SET BAIXADO = 'N', "
                                     "DT_ALTERACAO = ? WHERE COD_EMP = ? AND COD_PED = ? AND "
                                     "BAIXADO = 'S' RETURNING COD_PED"),
                      {agora, empresa, pedido});
    if (!q.next())
        throw Error(modo == QLatin1String("S")
                        ? QStringLiteral("O pedido %1 já está baixado.").arg(pedido)
                        : QStringLiteral("O pedido %1 não está baixado.").arg(pedido));
    q.finish();
    tx.commit();
    PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA_Result result;
    result.returnValue = 0;
    return result;
}

PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO_Result
PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_PED)
{
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    const int pedido = PCOD_PED;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT P.COD_PED, P.TIPO_MOVTO, I.COD_PROD, COALESCE(I.UNID, ''), I.QTD "
                       "FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND "
                       "I.COD_PED = P.COD_PED WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND "
                       "P.COD_PED = ? AND COALESCE(I.CANCELADO, '') <> 'S' AND I.QTD > 0 "
                       "ORDER BY I.ITEM"),
        {empresa, filial, pedido});
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_PED"), QStringLiteral("TIPO_MOVTO"),
                    QStringLiteral("COD_PROD"), QStringLiteral("UNID"), QStringLiteral("QTD")};
    while (q.next())
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().left(25),
                          q.value(3).toString().left(5), ArredondaValor(q.value(4).toDouble(), 3)});
    PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO_Result result;
    result.returnValue = 0;
    result.rows = std::move(rows);
    return result;
}

namespace {

// The settlement and every item's movement of one order, on the caller's open scope.
void baixaPedido(db::Database &db, int empresa, int filial, const QString &modo, int pedido,
                 const QString &usuario)
{
    PRC_VD_BAIXA_CONSIGNADO_BAIXA_CANCELA(db, empresa, filial, modo, pedido);

    const db::RowSet rows = PRC_VD_BAIXA_CONSIGNADO_PESQUISA_PEDIDO(db, empresa, filial, pedido).rows;

    const bool entrada = modo == QLatin1String("S");
    const QString historico =
        (entrada ? QStringLiteral("Devolução do pedido consignado: ")
                 : QStringLiteral("Cancelamento da devolução do pedido consignado: ")) +
        QString::number(pedido);
    QList<int> produtos;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString texto = rows.value(i, QStringLiteral("COD_PROD")).toString().trimmed();
        bool ok = false;
        produtos << texto.toInt(&ok);
        if (!ok)
            throw Error(
                QStringLiteral("Produto \"%1\" do pedido %2 inválido.").arg(texto).arg(pedido));
    }
    // In code order, before the first movement: another document over the same products waits
    // instead of deadlocking.
    stock::lockStockRows(db, empresa, produtos);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int produto = produtos.at(i);
        // The order's transaction holds the movement: it must not open one of its own.
        stock::MovimentaEstoque(db, empresa, filial, produto,
                                rows.value(i, QStringLiteral("UNID")).toString(),
                                entrada ? QStringLiteral("E") : QStringLiteral("S"),
                                rows.value(i, QStringLiteral("QTD")).toDouble(), historico, usuario,
                                QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("N"));
    }
}

} // namespace

QList<FalhaBaixaConsignado> BaixaPedidosConsignados(db::Database &db, int empresa, int filial,
                                                    const QString &modo, const QList<int> &pedidos,
                                                    const QString &usuario)
{
    QList<FalhaBaixaConsignado> falhas;
    for (const int pedido : pedidos) {
        try {
            if (db.inTransaction()) {
                db::Savepoint sp(db);
                baixaPedido(db, empresa, filial, modo, pedido, usuario);
                sp.release();
            } else {
                db::runWithRetries(db, [&] {
                    db::Transaction tx(db);
                    baixaPedido(db, empresa, filial, modo, pedido, usuario);
                    tx.commit();
                });
            }
        } catch (const std::exception &e) {
            falhas.append({pedido, QString::fromUtf8(e.what())});
        }
    }
    return falhas;
}

} // namespace tarvo::commercial
