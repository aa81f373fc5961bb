#include "invoicing/invoice_item_tax_lines.h"

#include "framework/db/database.h"
#include "framework/db/value_slices.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tarvo::invoicing {

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

const QString kColunasPisCofins =
    QStringLiteral("SELECT L.COD_PROD, L.CFOP, L.ALIQ_PIS, L.ALIQ_COFINS, L.CST_PIS, L.CST_COFINS,"
                   " L.COD_CONTA_CONTABIL");

// The lines of the `quantos` products of `marcas`, bound as: company, state, the products on
// SQLite; the products, company, state on PostgreSQL. Never analysed, PostgreSQL takes the
// company's lines for a handful and reads them all (the key by the company alone) rather than
// descend the key for each product of the list; it descends it once a product only when the
// product is a row of its own, read by a subquery it may neither merge nor hash.
QString linhasNaUfDosProdutos(const db::Database &db, const QString &marcas, qsizetype quantos)
{
    if (db.engine() != db::Engine::Postgres)
        return kColunasPisCofins +
               QStringLiteral(" FROM CE_PRODUTOS_TRIB L WHERE L.COD_EMP = ? AND TRIM(L.UF) = ?"
                              " AND L.COD_PROD IN (") +
               marcas + QLatin1Char(')');
    QStringList produtos;
    for (qsizetype i = 0; i < quantos; ++i)
        produtos << QStringLiteral("(CAST(? AS INTEGER))");
    return kColunasPisCofins + QStringLiteral(" FROM (VALUES ") +
           produtos.join(QStringLiteral(", ")) +
           QStringLiteral(") K (COD_PROD) CROSS JOIN LATERAL (SELECT * FROM CE_PRODUTOS_TRIB L"
                          " WHERE L.COD_EMP = ? AND L.COD_PROD = K.COD_PROD AND TRIM(L.UF) = ?"
                          " OFFSET 0) L");
}

} // namespace

LinhasTributariasDosItens::LinhasTributariasDosItens(db::Database &db, int company,
                                                     const QString &state,
                                                     const QList<int> &products)
{
    QVariantList codigos;
    for (int p : products)
        if (!codigos.contains(p))
            codigos.append(p);
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &fatia) {
        const QVariantList empresaEstado{company, state.trimmed()};
        QSqlQuery q = db.exec(linhasNaUfDosProdutos(db, marcas, fatia.size()),
                              db.engine() == db::Engine::Postgres ? fatia + empresaEstado
                                                                  : empresaEstado + fatia);
        while (q.next()) {
            const QPair<int, QString> chave{q.value(0).toInt(), aparado(q.value(1))};
            const QString conta = aparado(q.value(6));
            if (!linhas_.contains(chave))
                linhas_.insert(chave, {q.value(2).toDouble(), q.value(3).toDouble(),
                                       aparado(q.value(4)), aparado(q.value(5))});
            if (!conta.isEmpty() && !contas_.contains(chave))
                contas_.insert(chave, conta);
        }
    });
}

bool LinhasTributariasDosItens::pisCofins(int product, const QString &cfop, double &aliqPis,
                                          double &aliqCofins, QString &cstPis,
                                          QString &cstCofins) const
{
    aliqPis = aliqCofins = 0;
    cstPis.clear();
    cstCofins.clear();
    const auto it = linhas_.constFind({product, cfop.trimmed()});
    if (it == linhas_.constEnd())
        return false;
    aliqPis = it->aliqPis;
    aliqCofins = it->aliqCofins;
    cstPis = it->cstPis;
    cstCofins = it->cstCofins;
    return aliqPis != 0 || aliqCofins != 0;
}

QString LinhasTributariasDosItens::contaContabil(int product, const QString &cfop) const
{
    return contas_.value({product, cfop.trimmed()});
}

} // namespace tarvo::invoicing
