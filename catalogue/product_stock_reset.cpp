/*
 * Brings a product's branch balances to zero by posting one opposite movement for each balance
 * that is not zero, then stamps the product with the user and the time of the inventory.
 * ReiniciaEstoqueProduto reads the unit and the balances first, posts through
 * stock::MovimentaEstoque and commits last, counting exits and entries on the way. The three text
 * functions supply the question and the movement histories, and the situation switch only hands
 * over to GravaSituacaoProduto.
 */
#include "catalogue/product_stock_reset.h"

#include "catalogue/product_prices.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "stock/stock_rules.h"

#include <QList>
#include <QSqlQuery>

namespace tarvo::catalogue {

QString perguntaReinicioEstoque()
{
    return QStringLiteral(
        "Deseja \"zerar\" o estoque deste produto em todas as filiais (Inventário) ?");
}

QString historicoSaidaReinicio()
{
    return QStringLiteral("Lançamento de saída por Reinício de Estoque.");
}

QString historicoEntradaReinicio()
{
    return QStringLiteral("Lançamento de entrada por Reinício de Estoque.");
}

ResultadoReinicioEstoque ReiniciaEstoqueProduto(db::Database &db, int empresa, int produto,
                                                const QString &apelido, const QDateTime &agora)
{
    struct Saldo {
        int filial;
        double estoque;
    };
    ResultadoReinicioEstoque resultado;
    // Opened before the first read, so the balances, the movements and the stamp belong to one
    // transaction.
    db::Transaction tx(db);

    const QString unidade =
        db.scalar(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                  {empresa, produto})
            .toString()
            .trimmed();
    // The balances are copied and the inner block closes the query, so no result set stays open on
    // the connection while the movements run.
    QList<Saldo> saldos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FIL, ESTOQUE FROM CE_ESTOQUEFILIAL"
                                             " WHERE COD_EMP = ? AND COD_PROD = ?"
                                             " ORDER BY COD_FIL"),
                              {empresa, produto});
        while (q.next())
            saldos.append({q.value(0).toInt(), q.value(1).toDouble()});
    }
    for (const Saldo &saldo : std::as_const(saldos)) {
        // The quantity passed is positive in both directions: a balance of 12.5 leaves as an exit
        // of 12.5, -3 comes in as an entry of 3, and 0 matches neither branch.
        if (saldo.estoque > 0) {
            stock::MovimentaEstoque(db, empresa, saldo.filial, produto, unidade,
                                    QStringLiteral("S"), saldo.estoque, historicoSaidaReinicio(),
                                    apelido, QStringLiteral("0"));
            ++resultado.saidas;
        } else if (saldo.estoque < 0) {
            stock::MovimentaEstoque(db, empresa, saldo.filial, produto, unidade,
                                    QStringLiteral("E"), -saldo.estoque, historicoEntradaReinicio(),
                                    apelido, QStringLiteral("0"));
            ++resultado.entradas;
        }
    }

    // Seconds and milliseconds are dropped: 14:37:52 is stored as 14:37:00.
    const QDateTime minuto(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    // The stamp is written even when no branch needed a movement.
    db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET USUARIO_ULT_INV = ?, DATA_ULT_INV = ?"
                           " WHERE COD_EMP = ? AND COD_PROD = ?"),
            {apelido, minuto, empresa, produto});
    tx.commit();
    return resultado;
}

void AlternaSituacaoProduto(db::Database &db, int empresa, int produto,
                            const QString &situacaoAtual, const QString &apelido)
{
    GravaSituacaoProduto(db, situacaoAtual, produto, empresa, apelido, true);
}

} // namespace tarvo::catalogue
