#include "purchasing/aprovacao_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "purchasing/credencial_senha.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The limit as the statements compare it: to the cent, like the order's value.
double alcadaEmCentavos(const AutorizadorUsuario &aut)
{
    return ArredondaValor(aut.alcada, 2);
}

} // namespace

AutorizadorUsuario AutorizadorDoUsuario(db::Database &db, int empresa, int usuario)
{
    AutorizadorUsuario aut;
    QSqlQuery q = db.exec(u"SELECT COD_AUTORIZ, NOME, ALCADA_APROV_PED FROM CC_AUTORIZADOR "
                          "WHERE COD_EMP = ? AND COD_USER = ? AND ATIVO = 'S' "
                          "ORDER BY COD_AUTORIZ"_s,
                          {empresa, usuario});
    if (!q.next())
        return aut;
    aut.encontrado = true;
    aut.codigo = q.value(0).toInt();
    aut.nome = q.value(1).toString().trimmed();
    aut.alcada = q.value(2).toDouble();
    return aut;
}

bool ConfereSenhaAutorizador(db::Database &db, int empresa, int usuario, const QString &senha)
{
    const QString digitada = senha.trimmed();
    if (digitada.isEmpty())
        return false;
    QSqlQuery q = db.exec(u"SELECT SENHA FROM CC_AUTORIZADOR WHERE COD_EMP = ? AND COD_USER = ? "
                          "AND ATIVO = 'S'"_s,
                          {empresa, usuario});
    while (q.next())
        if (ConfereSenha(digitada, q.value(0).toString()))
            return true;
    return false;
}

bool DentroDaAlcada(double valor, double alcada)
{
    return ArredondaValor(valor, 2) <= ArredondaValor(alcada, 2);
}

QString MsgExcedeAlcada()
{
    return u"Valor do pedido de compra excede a alçada de aprovação permitida."_s;
}

QString ValidaMotivoReabertura(const QString &motivo)
{
    if (motivo.size() < 20)
        return u"O motivo de reabertura deve ter no mínimo 20 caracteres."_s;
    if (motivo.size() > 60)
        return u"O motivo de reabertura não pode ter mais que 60 caracteres."_s;
    return {};
}

bool AutorizaPedido(db::Database &db, int empresa, int pedido, const AutorizadorUsuario &aut,
                    const QDateTime &agora)
{
    return db.write(u"UPDATE CC_PEDIDO SET SITUACAO = 'P', AUTORIZADOR = ?, DT_HORA_AUT = ? "
                    "WHERE COD_EMP = ? AND COD_PED = ? AND SITUACAO = 'A' "
                    "AND ROUND(COALESCE(VALOR, 0), 2) <= ?"_s,
                    {aut.nome, agora, empresa, pedido, alcadaEmCentavos(aut)}) == 1;
}

bool ReabrePedido(db::Database &db, int empresa, int pedido, const AutorizadorUsuario &aut,
                  const QString &motivo, const QDateTime &agora)
{
    return db.write(u"UPDATE CC_PEDIDO SET SITUACAO = 'A', MOTIVO_REABERTURA = ?, "
                    "USUARIO_REABERTURA = ?, DATAHORA_REABERTURA = ? "
                    "WHERE COD_EMP = ? AND COD_PED = ? AND SITUACAO = 'P' "
                    "AND ROUND(COALESCE(VALOR, 0), 2) <= ?"_s,
                    {motivo, aut.nome.left(30), agora, empresa, pedido, alcadaEmCentavos(aut)}) ==
           1;
}

QList<int> AprovaPedidos(db::Database &db, int empresa, const QList<int> &pedidos,
                         const AutorizadorUsuario &aut, const QDateTime &agora)
{
    QList<int> recusados;
    db::Transaction tx(db);
    for (int pedido : pedidos)
        if (!AutorizaPedido(db, empresa, pedido, aut, agora))
            recusados << pedido;
    tx.commit();
    return recusados;
}

QString MsgPedidosNaoAprovados(const QList<int> &pedidos)
{
    QStringList numeros;
    for (int pedido : pedidos)
        numeros << QString::number(pedido);
    return u"Pedido(s) de compra não autorizado(s), pois não estão mais em aberto ou excedem a "
           "alçada de aprovação permitida: "_s +
           numeros.join(u", "_s) + u"."_s;
}

bool CancelaPedido(db::Database &db, int empresa, int pedido, const QString &usuario,
                   const QDateTime &dataHora, const QString &motivo)
{
    db::Transaction tx(db);
    QSqlQuery linha =
        db::lockRows(db, u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                     {empresa, pedido});
    if (!linha.next() || linha.value(0).toString().trimmed() == u"C"_s)
        return false;
    try {
        db.write(u"DELETE FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_TITULO = ?"_s,
                 {empresa, pedido});
    } catch (const std::exception &e) {
        tx.rollback();
        throw Error(u"Não foi possível excluir financeiro do pedido de compra - Msg Orig: "_s +
                    errorMessage(e));
    }
    try {
        if (db.write(u"UPDATE CC_PEDIDO SET SITUACAO = 'C', USUARIO_CANCEL = ?, "
                     "DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = ? "
                     "WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(SITUACAO, '') <> 'C'"_s,
                     {usuario, dataHora, motivo.left(50).toUpper(), empresa, pedido}) != 1)
            throw Error(u"o pedido mudou durante o cancelamento."_s);
    } catch (const std::exception &e) {
        tx.rollback();
        throw Error(u"Não foi possível atualizar o pedido de compra - Msg Orig: "_s +
                    errorMessage(e));
    }
    tx.commit();
    return true;
}

} // namespace tarvo::purchasing
