#include "nfe/inclusao_broker_lote.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"

#include <QMultiHash>

#include <algorithm>

#include <optional>

namespace tarvo::nfe {

namespace {

const QString kNaoInserido = QStringLiteral("Não foi possível inserir o Pedido de Venda.");

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + QStringLiteral("\nMsg.Original: ") + errorMessage(e);
}

// A refusal the routine answered (code 0, or no code at all): its message.
std::optional<QString> recusa(const db::StoredProc &proc)
{
    const QVariant codigo = proc.param(QStringLiteral("@COD_RETORNO_OUTPUT"));
    if (!codigo.isNull() && codigo.toInt() != 0)
        return std::nullopt;
    const QVariant retorno = proc.param(QStringLiteral("@RETORNO_OUTPUT"));
    return retorno.isNull() ? QString() : retorno.toString().trimmed();
}

int numeroDoPedido(db::Database &db, const PedidoBroker &p)
{
    db::StoredProc numero(db, QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO"));
    numero.setParam(QStringLiteral("@PEMPCOD"), p.COD_EMP);
    numero.setParam(QStringLiteral("@PCOD_ORIGEM"), kOrigemBroker);
    numero.setParam(QStringLiteral("@PPEDNUM"), 0);
    numero.ExecProc();
    const QVariant n = numero.param(QStringLiteral("@PPEDNUM"));
    // No number is never the previous order's: the run stops.
    if (n.isNull() || n.toInt() <= 0)
        throw Error(QStringLiteral("Não foi possível obter o número do Pedido de Venda."));
    return n.toInt();
}

void preparaItem(db::StoredProc &proc, const PedidoBroker &p, const ItemPedidoBroker &i, int numero)
{
    proc.setParam(QStringLiteral("@PCOD_EMP"), i.COD_EMP);
    proc.setParam(QStringLiteral("@PCOD_PED"), numero);
    proc.setParam(QStringLiteral("@PCOD_DIV"), p.COD_DIV);
    proc.setParam(QStringLiteral("@PITEM"), i.ITEM);
    proc.setParam(QStringLiteral("@PCOD_PROD"), i.COD_PROD.toInt());
    proc.setParam(QStringLiteral("@PUNID"), i.UNID);
    proc.setParam(QStringLiteral("@PQTD"), i.QTD);
    proc.setParam(QStringLiteral("@PVR_UNIT"), i.VR_UNIT);
    proc.setParam(QStringLiteral("@PVR_TOTAL"), 0);
    proc.setParam(QStringLiteral("@PCOD_LSTPRC"), QVariant());
    proc.setParam(QStringLiteral("@PFATOR_QTD"), i.FATOR_QTD);
    proc.setParam(QStringLiteral("@PFATOR_UND"), i.FATOR_UND);
    proc.setParam(QStringLiteral("@PPE_QTD"), i.PE_QTD);
    proc.setParam(QStringLiteral("@PPE_UND"), i.PE_UND);
    proc.setParam(QStringLiteral("@PPESO_BRUTO"), i.PESO_BRUTO);
    proc.setParam(QStringLiteral("@RETORNO_OUTPUT"), QString());
    proc.setParam(QStringLiteral("@COD_VENDA_OUTPUT"), 0);
    proc.setParam(QStringLiteral("@COD_RETORNO_OUTPUT"), 0);
    proc.setParam(QStringLiteral("@PCOD_ORIGEM"), kOrigemBroker);
}

void preparaPedido(db::StoredProc &proc, const PedidoBroker &p, int numero)
{
    proc.setParam(QStringLiteral("@PCOD_EMP"), p.COD_EMP);
    proc.setParam(QStringLiteral("@PCOD_DIV"), p.COD_DIV);
    proc.setParam(QStringLiteral("@PCOD_PED"), numero);
    proc.setParam(QStringLiteral("@PORIGEMPEDIDO"), kOrigemBroker);
    proc.setParam(QStringLiteral("@PCOD_CLI"), p.COD_CLI);
    proc.setParam(QStringLiteral("@PCOD_LSTPRC"), QVariant());
    proc.setParam(QStringLiteral("@PCOD_PAGTO"), p.COD_PAGTO);
    proc.setParam(QStringLiteral("@PCOD_ENDERECO"), 1);
    proc.setParam(QStringLiteral("@PDT_ENTREGA"), QDateTime(p.DT_ENTREGA, QTime(0, 0)));
    proc.setParam(QStringLiteral("@PVR_PEDIDO"), 0);
    proc.setParam(QStringLiteral("@PVLR_FRETE"), 0);
    proc.setParam(QStringLiteral("@PCOD_VEND"), p.COD_VEND);
    proc.setParam(QStringLiteral("@POBS"), QString());
    proc.setParam(QStringLiteral("@PTIPO_MOVTO"), p.TIPO_MOVTO);
    proc.setParam(QStringLiteral("@PUSUARIO"), p.USUARIO);
    proc.setParam(QStringLiteral("@RETORNO_OUTPUT"), QString());
    proc.setParam(QStringLiteral("@COD_VENDA_OUTPUT"), 0);
    proc.setParam(QStringLiteral("@COD_RETORNO_OUTPUT"), 0);
}

// One order in its own transaction; false with `r` filled when it stopped the run.
bool incluiPedido(db::Database &db, const PedidoBroker &p, const QList<ItemPedidoBroker> &itens,
                  ResultadoLoteBroker &r)
{
    std::optional<db::Transaction> t;
    try {
        t.emplace(db);
    } catch (const std::exception &e) {
        r.erro = comOriginal(
            QStringLiteral("Ocorreu um erro ao INICIAR uma transação no banco de dados do Tarvo!"),
            e);
        return false;
    }
    int numero = 0;
    try {
        numero = numeroDoPedido(db, p);
        for (const ItemPedidoBroker &i : itens) {
            db::StoredProc item(db, QStringLiteral("PRC_INTEGRADORES_GET_PEDIDO_ITEM"));
            preparaItem(item, p, i, numero);
            item.ExecProc();
            if (const auto motivo = recusa(item)) {
                r.rotulo = kNaoInserido;
                r.memo = {QStringLiteral("Atenção: ") + *motivo, QStringLiteral(" "),
                          QStringLiteral("Código do produto: ") + i.COD_PROD};
                return false; // the scope rolls the order back
            }
        }
    } catch (const std::exception &e) {
        r.rotulo = kNaoInserido;
        r.erro = comOriginal(QStringLiteral("ERRO ao incluisr ITENS do pedido!"), e);
        return false;
    }
    try {
        db::StoredProc pedido(db, QStringLiteral("PRC_INTEGRADORES_GET_PEDIDO"));
        preparaPedido(pedido, p, numero);
        pedido.ExecProc();
        if (const auto motivo = recusa(pedido)) {
            r.rotulo = kNaoInserido;
            r.memo = {QStringLiteral("Atenção: ") + *motivo};
            return false;
        }
    } catch (const std::exception &e) {
        r.rotulo = kNaoInserido;
        r.erro = comOriginal(QStringLiteral("ERRO ao atualizar ITENS do pedido!"), e);
        return false;
    }
    try {
        t->commit();
    } catch (const std::exception &e) {
        r.erro = comOriginal(
            QStringLiteral("Ocorreu um erro ao CONCLUIR uma transação no banco de dados do Tarvo!"),
            e);
        return false;
    }
    r.pedidos.append(numero);
    return true;
}

} // namespace

ResultadoLoteBroker IncluiPedidosBrokerLote(db::Database &db, const QList<PedidoBroker> &pedidos,
                                            const QList<ItemPedidoBroker> &itens,
                                            const std::function<void(int)> &aposPedido)
{
    QMultiHash<int, qsizetype> porPedido;
    for (qsizetype i = 0; i < itens.size(); ++i)
        porPedido.insert(itens[i].COD_PED, i);
    ResultadoLoteBroker r;
    int posicao = 0;
    for (const PedidoBroker &p : pedidos) {
        QList<qsizetype> indices = porPedido.values(p.COD_PED);
        std::sort(indices.begin(), indices.end());
        QList<ItemPedidoBroker> doPedido;
        for (qsizetype i : indices)
            doPedido.append(itens[i]);
        if (!incluiPedido(db, p, doPedido, r))
            return r;
        if (aposPedido)
            aposPedido(++posicao);
    }
    r.concluido = true;
    r.rotulo = QStringLiteral("Pedidos incluídos com sucesso!");
    return r;
}

} // namespace tarvo::nfe
