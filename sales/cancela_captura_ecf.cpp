#include "sales/cancela_captura_ecf.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/estorno_pedido.h"
#include "stock/stock_rules.h"

#include <QList>
#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

struct PedidoCapturado {
    int numero = 0;
    int filial = 0;
    bool finalizado = false;
};

// The register's captured orders of the day, locked against another cancellation or an
// invoicing of them.
QList<PedidoCapturado> pedidosDaCaptura(db::Database &db, const SP_ERP_CancelaCapturaECF_Args &a)
{
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT COD_PED, COD_DIV, SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_CAIXA = ? "
        "AND DATA >= ? AND DATA < ? AND NUMVENPDV IS NOT NULL AND NUMVENPDV <> '' "
        "ORDER BY COD_PED"_s,
        {a.PCOD_EMP, a.PCAIXA, QDateTime(a.PDT_MOVTO, QTime(0, 0)),
         QDateTime(a.PDT_MOVTO.addDays(1), QTime(0, 0))});
    QList<PedidoCapturado> pedidos;
    while (q.next())
        pedidos.append({q.value(0).toInt(), q.value(1).toInt(),
                        q.value(2).toString().trimmed() == u"F"_s});
    return pedidos;
}

QString recusaDoPedido(db::Database &db, int empresa, const PedidoCapturado &p)
{
    if (const std::optional<int> lanc = LancamentoFiscalPedido(db, empresa, p.numero))
        return u"Cancelamento da captura não permitido! "_s +
               MensagemPedidoComLancamentoFiscal(*lanc) + u" (pedido %1)"_s.arg(p.numero);
    if (PrevisaoPedidoLiquidada(db, empresa, p.numero))
        return u"Cancelamento da captura não permitido! Título liquidado ou boleto relacionado "
               "ao pedido %1."_s.arg(p.numero);
    return {};
}

// The stock each finalised order's active items took comes back, every product row locked
// first in code order.
void devolveEstoque(db::Database &db, const SP_ERP_CancelaCapturaECF_Args &a,
                    const QList<PedidoCapturado> &pedidos)
{
    struct Item {
        int pedido, filial, produto;
        QString unidade;
        double quantidade;
    };
    QList<Item> itens;
    QList<int> produtos;
    for (const PedidoCapturado &p : pedidos) {
        if (!p.finalizado)
            continue;
        QSqlQuery q = db.exec(u"SELECT COD_PROD, COD_FIL_EST_FISICO, UNID, QTD FROM PV_PED_ITEM "
                              "WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(CANCELADO, 'N') "
                              "<> 'S' ORDER BY ITEM"_s,
                              {a.PCOD_EMP, p.numero});
        while (q.next()) {
            const int produto = q.value(0).toString().trimmed().toInt();
            const int filial = q.value(1).isNull() ? p.filial : q.value(1).toInt();
            itens.append({p.numero, filial, produto, q.value(2).toString(), q.value(3).toDouble()});
            produtos << produto;
        }
    }
    stock::lockStockRows(db, a.PCOD_EMP, produtos);
    for (const Item &i : itens)
        stock::MovimentaEstoque(
            db, a.PCOD_EMP, i.filial, i.produto, i.unidade, u"E"_s, i.quantidade,
            u"Cancelamento da captura do PDV pedido de venda %1 filial %2"_s.arg(i.pedido).arg(
                i.filial),
            a.PUSUARIO, a.PTIPO_BAIXA);
}

void excluiPedido(db::Database &db, int empresa, int pedido)
{
    ExcluiPrevisaoReceberPedido(db, empresa, pedido);
    ExcluiTitulosPagarPedido(db, empresa, pedido);
    for (const char *tabela : {"PV_PEDIDO_FORMA_PAGTO_PDV", "PV_PEDIDO_NFCE", "PV_PEDIDO_AUX_CUPOM",
                               "PV_PEDIDO_ENDERECO", "PV_PED_ITEM_IMPOSTO", "PV_PED_ITEM",
                               "PV_PEDIDO"})
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_PED = ?"_s.arg(
                    QString::fromLatin1(tabela)),
                {empresa, pedido});
}

} // namespace

QString ClasseImpressaoCaixa(const QString &modImpEcf)
{
    const QString m = modImpEcf.trimmed();
    return m == u"0"_s ? u"0"_s : m == u"3"_s ? u"1"_s : u"2"_s;
}

SP_ERP_CancelaCapturaECF_Result SP_ERP_CancelaCapturaECF(db::Database &db,
                                                         const SP_ERP_CancelaCapturaECF_Args &args)
{
    SP_ERP_CancelaCapturaECF_Result r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        const QList<PedidoCapturado> pedidos = pedidosDaCaptura(db, args);
        for (const PedidoCapturado &p : pedidos) {
            r.recusa = recusaDoPedido(db, args.PCOD_EMP, p);
            if (!r.recusa.isEmpty()) {
                tx.rollback();
                return;
            }
        }
        devolveEstoque(db, args, pedidos);
        for (const PedidoCapturado &p : pedidos)
            excluiPedido(db, args.PCOD_EMP, p.numero);
        tx.commit();
        r.pedidos = int(pedidos.size());
    });
    return r;
}

} // namespace tarvo::sales
