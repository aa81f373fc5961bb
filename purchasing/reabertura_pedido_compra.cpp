#include "purchasing/reabertura_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/leitura_por_chaves.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

QList<PedidoParaReabertura> PedidosAprovadosParaReabertura(db::Database &db, int empresa,
                                                           int comprador, int fornecedor,
                                                           const QDate &inicio, const QDate &fim)
{
    // COALESCE: by their period, not through the status index as every approved order of
    // the company; the supplier by its code's index (FornecedorDaLinha).
    QString sql = u"SELECT P.COD_PED, P.DATA, P.PREV_ENTREGA, F.FANTASIA, P.VALOR, P.OBS "
                  "FROM CC_PEDIDO P JOIN TFORNECEDOR F ON "_s +
                  FornecedorDaLinha(db, u"P"_s) +
                  u" WHERE P.COD_EMP = ? AND P.DATA >= ? "
                  "AND P.DATA < ? AND COALESCE(P.SITUACAO, '') = 'P' AND P.COD_COMPRADOR = ?"_s;
    QVariantList params{empresa, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0)), comprador};
    if (fornecedor > 0) {
        sql += u" AND P.COD_FORN = ?"_s;
        params << fornecedor;
    }
    // Sorted here: asked of the engine, SQLite without statistics walks the company's years of
    // orders in key order rather than look up the approved ones.
    QSqlQuery q = db.exec(sql, params);
    QList<PedidoParaReabertura> out;
    while (q.next()) {
        PedidoParaReabertura p;
        p.pedido = q.value(0).toInt();
        p.data = db::toDateTime(q.value(1));
        p.prevEntrega = db::toDateTime(q.value(2));
        p.fornecedor = q.value(3).toString().trimmed();
        p.total = q.value(4).toDouble();
        p.obs = q.value(5).toString();
        out << p;
    }
    std::sort(out.begin(), out.end(),
              [](const PedidoParaReabertura &a, const PedidoParaReabertura &b) {
                  return a.pedido < b.pedido;
              });
    return out;
}

RecusaReabertura ValidaReabertura(db::Database &db, int empresa, int usuario,
                                  const QList<int> &pedidos, const QString &motivo,
                                  const QString &senha)
{
    if (pedidos.isEmpty())
        return {u"Não há pedidos a serem reabertos!"_s, CampoReabertura::Pesquisar};
    const QString razao = motivo.trimmed();
    if (razao.isEmpty())
        return {u"Informe o motivo da reabertura!"_s, CampoReabertura::Motivo};
    if (razao.size() < 20)
        return {u"Motivo da reabertura deve conter no mínimo 20 caracteres!"_s,
                CampoReabertura::Motivo};
    if (const QString erro = ValidaMotivoReabertura(razao); !erro.isEmpty())
        return {erro, CampoReabertura::Motivo};
    if (senha.trimmed().isEmpty())
        return {u"Informe a senha!"_s, CampoReabertura::Senha};
    bool confere = false;
    try {
        confere = ConfereSenhaAutorizador(db, empresa, usuario, senha);
    } catch (const std::exception &e) {
        throw Error(u"Erro ao pesquisar senha do autorizador! Msg.Original: "_s + errorMessage(e));
    }
    if (!confere)
        return {u"Senha incorreta!"_s, CampoReabertura::Senha};
    return {};
}

QList<int> ReabrePedidosAprovados(db::Database &db, int empresa, int usuario,
                                  const QList<int> &pedidos, const QString &motivo)
{
    const AutorizadorUsuario aut = AutorizadorDoUsuario(db, empresa, usuario);
    QList<int> naoReabertos;
    QSet<int> vistos;
    int atual = 0;
    try {
        db::Transaction tx(db);
        const QDateTime agora = db.serverDateTime();
        for (int pedido : pedidos) {
            if (vistos.contains(pedido))
                continue;
            vistos.insert(pedido);
            atual = pedido;
            if (!ReabrePedido(db, empresa, pedido, aut, motivo.trimmed(), agora))
                naoReabertos << pedido;
        }
        atual = 0;
        tx.commit();
    } catch (const std::exception &e) {
        if (atual == 0)
            throw;
        throw Error(u"Erro ao reabrir pedido de número %1. Msg.Original: "_s.arg(atual) +
                    errorMessage(e));
    }
    return naoReabertos;
}

QString MsgPedidosNaoReabertos(const QList<int> &pedidos)
{
    QStringList numeros;
    for (int pedido : pedidos)
        numeros << QString::number(pedido);
    return u"Pedido(s) de compra não reaberto(s), pois não estão mais aprovados ou excedem a "
           "alçada do autorizador: "_s +
           numeros.join(u", "_s) + u"."_s;
}

} // namespace tarvo::purchasing
