#include "invoicing/numeracao_pedido_venda.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/highest_entry.h"

namespace tarvo::invoicing {

namespace {

const QString &nomeContador()
{
    static const QString nome = QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA");
    return nome;
}

// Orders written before the counter existed (or by another path) stay below it.
qint64 maiorPedido(db::Database &db, int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    return MaiorPedidoVenda(db, company);
}

} // namespace

qint64 MaiorPedidoVenda(db::Database &db, int company)
{
    // The key's top entry (highestEntry says why neither MAX nor an equality on the company).
    const db::HighestEntryRead maior =
        db::highestEntry(db, {.column = QStringLiteral("COD_PED"),
                              .table = QStringLiteral("PV_PEDIDO"),
                              .company = company});
    return db.scalar(maior.sql, maior.values).toLongLong();
}

int ProximoNumeroPedidoVenda(db::Database &db, int company)
{
    const qint64 largest = maiorPedido(db, company);
    return int(db::nextCounterValue(db, nomeContador(), QString::number(company), largest));
}

int NumeroPedidoVendaAtual(db::Database &db, int company)
{
    return int(db::counterValue(db, nomeContador(), QString::number(company),
                                maiorPedido(db, company)));
}

int ElevaNumeroPedidoVenda(db::Database &db, int company, int numero)
{
    if (company <= 0)
        throw Error(QStringLiteral("Informe a empresa."));
    // The lock comes before the largest order is read, as in a draw.
    db::lockCounter(db, nomeContador(), QString::number(company));
    return int(db::raiseCounter(db, nomeContador(), QString::number(company), numero,
                                maiorPedido(db, company)));
}

SP_ERP_GETPROXNUMPEDVENDA_Result SP_ERP_GETPROXNUMPEDVENDA(db::Database &db, int PEMPCOD)
{
    return {.PPEDNUM = ProximoNumeroPedidoVenda(db, PEMPCOD)};
}

} // namespace tarvo::invoicing
