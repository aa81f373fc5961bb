#include "sales/trava_pedido.h"

#include "framework/app/rights.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "sales/consulta_pedidos.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The order by its key, the company an expression on PostgreSQL: never analysed, every index
// led by the company prices like the key for the company and the order, and a shallow one (the
// invoice time's) walks all the company's orders, in the plan reused all day too.
QString doPedido(const db::Database &db)
{
    return text(" WHERE ") + db::columnLeadingNoIndex(db, text("COD_EMP")) +
           text(" = ? AND COD_PED = ? ");
}

// Released: no holder.
QString solta(const db::Database &db)
{
    return text("UPDATE PV_PEDIDO SET STATUS_PED = 'D', COD_USER_STATUS_PED = NULL, "
                "USUARIO_STATUS_PED = NULL, ESTACAO_STATUS_PED = NULL, DT_STATUS_PED = NULL") +
           doPedido(db);
}

// The holder columns are VARCHAR(60).
QString cut(const QString &s)
{
    return s.left(60);
}

} // namespace

DonoTrava DonoTrava::atual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {user.userCode, user.name, NomeComputador()};
}

std::optional<TravaPedido> LeTravaPedido(db::Database &db, int company, int order)
{
    QSqlQuery q = db.exec(text("SELECT STATUS_PED, USUARIO_STATUS_PED, ESTACAO_STATUS_PED, "
                               "DT_STATUS_PED FROM PV_PEDIDO") +
                              doPedido(db),
                          {company, order});
    if (!q.next())
        return std::nullopt;
    TravaPedido t;
    t.status = q.value(0).toString().trimmed();
    t.usuario = q.value(1).toString().trimmed();
    t.estacao = q.value(2).toString().trimmed();
    const QDateTime since = q.value(3).toDateTime();
    if (since.isValid())
        t.desde = since.toString(text("dd/MM/yyyy HH:mm"));
    return t;
}

QString MensagemPedidoTravado(const TravaPedido &trava, int order)
{
    if (trava.status == QLatin1String("H"))
        return text("O pedido %1 está em uso pela central de faturamento e não pode ser alterado.")
            .arg(order);
    if (trava.status != QLatin1String("B"))
        return QString();
    QString holder = trava.usuario.isEmpty() ? text("outro usuário") : trava.usuario;
    if (!trava.estacao.isEmpty())
        holder += text(" na estação ") + trava.estacao;
    if (!trava.desde.isEmpty())
        holder += text(" desde ") + trava.desde;
    return text("O pedido %1 está aberto por %2 e não pode ser alterado agora.")
        .arg(order)
        .arg(holder);
}

bool TravaPedidoEntrada(db::Database &db, int company, int order, const DonoTrava &dono)
{
    // Taking and checking are one statement: two workstations cannot both get the order.
    return db.exec(text("UPDATE PV_PEDIDO SET STATUS_PED = 'B', COD_USER_STATUS_PED = ?, "
                        "USUARIO_STATUS_PED = ?, ESTACAO_STATUS_PED = ?, DT_STATUS_PED = ?") +
                       doPedido(db) + text("AND COALESCE(STATUS_PED, 'D') NOT IN ('B', 'H', 'C')"),
                   {dono.codUsuario, cut(dono.usuario), cut(dono.estacao), db.serverDateTime(),
                    company, order})
               .numRowsAffected() > 0;
}

bool DestravaPedidoEntrada(db::Database &db, int company, int order, const DonoTrava &dono)
{
    return db.exec(solta(db) + text("AND STATUS_PED = 'B' AND COD_USER_STATUS_PED = ? "
                                    "AND ESTACAO_STATUS_PED = ?"),
                   {company, order, dono.codUsuario, cut(dono.estacao)})
               .numRowsAffected() > 0;
}

std::optional<TravaPedido> DesbloqueiaPedido(db::Database &db, int company, int user, int order)
{
    // The button's visibility is not the guard: the right is asked again here.
    if (!VerificaAcessoRotina(db, company, user, text("Vendas"), 1, 2,
                              ItemDireitoLista::Desbloquear))
        throw Error(text("Usuário sem permissão para desbloquear pedido de venda."));
    std::optional<TravaPedido> before = LeTravaPedido(db, company, order);
    if (!before)
        return before;
    // Any value but 'C' and 'H' becomes 'D'; an order taken meanwhile by another desk is
    // released all the same, as the tool is meant to.
    db.exec(solta(db) + text("AND COALESCE(STATUS_PED, 'D') NOT IN ('C', 'H')"), {company, order});
    return before;
}

bool LiberaTravaPedido(db::Database &db, int company, int user, int order)
{
    app::exigeAdministrador(db, company, user);
    // A billing centre that stopped leaves 'H' behind just as an entry window leaves 'B'.
    return db.exec(solta(db) + text("AND STATUS_PED IN ('B', 'H')"), {company, order})
               .numRowsAffected() > 0;
}

bool SeguraPedidoNaTransacao(db::Database &db, int company, int order, const DonoTrava &dono)
{
    if (!db.inTransaction())
        throw Error(text("A reserva do pedido exige uma transação aberta."));
    // The free row stays locked until the transaction ends, so an entry window of another desk
    // cannot take the order halfway through.
    return db::lockRows(db,
                        text("SELECT COD_PED FROM PV_PEDIDO") + doPedido(db) +
                            text("AND (COALESCE(STATUS_PED, 'D') NOT IN ('B', 'H') "
                                 "OR (STATUS_PED = 'B' AND COD_USER_STATUS_PED = ? "
                                 "AND ESTACAO_STATUS_PED = ?))"),
                        {company, order, dono.codUsuario, cut(dono.estacao)})
        .next();
}

bool BloqueiaConcorrenciaDePedido(db::Database &db, int company, int order)
{
    const std::optional<TravaPedido> trava = LeTravaPedido(db, company, order);
    if (!trava)
        return false;
    const QString mensagem = MensagemPedidoEmUso(*trava);
    if (mensagem.isEmpty())
        return false;
    MensagemSistema(mensagem, text("E"));
    return true;
}

QString MensagemPedidoEmUso(const TravaPedido &trava)
{
    if (trava.status == QLatin1String("B"))
        return text("Pedido de Venda já está sendo utilizado por outro usuário.");
    if (trava.status == QLatin1String("H"))
        return text("Pedido de venda já está sendo utilizado por outro usuário na "
                    "Central de Faturamento.");
    return {};
}

} // namespace tarvo::sales
