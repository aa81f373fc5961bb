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
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PROD, CFOP, ALIQ_PIS, ALIQ_COFINS, CST_PIS, CST_COFINS,"
                           " COD_CONTA_CONTABIL FROM CE_PRODUTOS_TRIB"
                           " WHERE COD_EMP = ? AND TRIM(UF) = ? AND COD_PROD IN (") +
                marcas + QLatin1Char(')'),
            QVariantList{company, state.trimmed()} + fatia);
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
