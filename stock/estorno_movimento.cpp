#include "stock/estorno_movimento.h"

#include "framework/db/database.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::stock {

namespace {

QString texto(const QVariantMap &r, const char *c)
{
    const QVariant v = r.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toString().trimmed();
}

int produtoDoItem(const QVariantMap &item)
{
    bool ok = false;
    const int p = texto(item, "PRODUTO").toInt(&ok);
    return ok ? p : 0;
}

} // namespace

QList<SaldoMovimento> TabelaEstoqueMovimento(const QVariantMap &h, const QVariantMap &item)
{
    const int fisico = texto(item, "COD_FIL_EST_FISICO").toInt();
    if (texto(h, "TIPO") != QLatin1String("1") || texto(h, "FISCAL") != QLatin1String("S"))
        return {{fisico, QStringLiteral("0"), 2}};
    QList<SaldoMovimento> m;
    const bool usoConsumo = texto(h, "NF_USOCONSUMO") == QLatin1String("S");
    if (!usoConsumo)
        m << SaldoMovimento{texto(h, "COD_DIV").toInt(), QStringLiteral("1"), 0};
    if (!usoConsumo && texto(h, "ESTOQUE_NF") != QLatin1String("S"))
        m << SaldoMovimento{fisico, QStringLiteral("0"), 1};
    return m;
}

void EstornaEstoqueMovimento(db::Database &db, const EstornoEstoqueMovimento &e)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT I.*, P.UNID AS UNID_PRODUTO FROM CE_MOVIM_ITEM I"
                                         " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
                                         " P.COD_PROD = ") +
                              db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                              QStringLiteral(" WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY"
                                             " I.ITEM"),
                          {e.empresa, e.lanc});
    QList<QVariantMap> itens;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap item;
        for (int i = 0; i < r.count(); ++i)
            item.insert(r.fieldName(i).toUpper(), q.value(i));
        if (produtoDoItem(item) > 0)
            itens << item;
    }
    q.finish();
    QList<int> produtos;
    for (const QVariantMap &item : itens)
        produtos << produtoDoItem(item);
    lockStockRows(db, e.empresa, produtos);
    for (const QVariantMap &item : itens) {
        for (const SaldoMovimento &s : e.tabela(item)) {
            const auto move = [&] {
                MovimentaEstoque(db, e.empresa, s.filial, produtoDoItem(item),
                                 texto(item, "UNID_PRODUTO"), e.tipoMovto,
                                 item.value(QStringLiteral("QTD")).toDouble(),
                                 e.historico + QStringLiteral("%1 filial %2").arg(e.lanc).arg(s.filial),
                                 e.apelido, s.baixa, QStringLiteral("N"), QStringLiteral("S"));
            };
            if (e.passo)
                e.passo(s, move);
            else
                move();
        }
    }
}

bool ExcluiRegistrosMovimento(db::Database &db, int empresa, int lanc)
{
    const QVariantList chave{empresa, lanc};
    QSqlQuery h =
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"), chave);
    if (h.numRowsAffected() <= 0)
        return false;
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_OBS WHERE COD_EMP = ? AND LANC = ?"), chave);
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ?"), chave);
    return true;
}

} // namespace tarvo::stock
