/*
 * Counts, or moves to another customer, the orders picked by one shared WHERE clause. Both entry
 * points append the same condition text and bind the same values, so the count and the update
 * select by one rule. An empty literal ends either of them before any SQL runs.
 */
#include "commercial/substitui_vendas.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::commercial {

namespace {

// SITUACAO needs its own NULL test: NOT IN yields unknown for NULL and would drop those orders.
const QString condicoes =
    QStringLiteral(" WHERE COD_EMP = ? AND COD_CLI = ? AND COD_VEND = ? AND OBS") +
    db::likeOperator() + QStringLiteral(" AND (SITUACAO IS NULL OR SITUACAO NOT IN ('F', 'C'))");

QVariantList parametros(const PedidosSubstituir &f)
{
    // The literal is matched as typed.
    return {f.empresa, f.clientePadrao, f.vendedor, db::likeContains(f.literal)};
}

} // namespace

QString LiteralSubstituicao(const QString &codigo)
{
    return QLatin1Char('#') + codigo.trimmed() + QLatin1Char('#');
}

int ContaPedidosSubstituir(db::Database &db, const PedidosSubstituir &filtro)
{
    if (filtro.literal.isEmpty())
        return 0;
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM PV_PEDIDO") + condicoes, parametros(filtro))
        .toInt();
}

int SubstituiClientePedidos(db::Database &db, const PedidosSubstituir &filtro, int novoCliente)
{
    // An empty literal would otherwise become a pattern that fits unrelated remarks and move their
    // orders.
    if (filtro.literal.isEmpty())
        return 0;
    db::Transaction tx(db);
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    // The SET mark comes before the WHERE marks, so the new customer is bound first.
    QVariantList params{novoCliente};
    params << parametros(filtro);
    QSqlQuery q = db.exec(QStringLiteral("UPDATE PV_PEDIDO SET COD_CLI = ?") + condicoes, params);
    const int movidos = q.numRowsAffected();
    if (sp)
        sp->release();
    tx.commit();
    return movidos;
}

} // namespace tarvo::commercial
