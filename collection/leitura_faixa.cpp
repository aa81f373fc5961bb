#include "collection/leitura_faixa.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::receivables {

// One statement over the codes' range: in slices of key lists an analysed PostgreSQL hashed the
// whole table once per slice, and SQLite paid a statement per slice. Never analysed, the range
// still bounds the key's index beside the company.
void lePelaFaixa(db::Database &db, int empresa, const QString &select, const QString &coluna,
                 qsizetype chave, const QList<int> &codigos, const QString &prefixo,
                 const std::function<void(QVariantList &&)> &linha)
{
    if (codigos.isEmpty())
        return;
    const auto [menor, maior] = std::minmax_element(codigos.cbegin(), codigos.cend());
    const QSet<int> procurados(codigos.cbegin(), codigos.cend());
    QSqlQuery q = db.exec(select + prefixo + QStringLiteral("COD_EMP = ? AND ") + prefixo + coluna +
                              QStringLiteral(" BETWEEN ? AND ?"),
                          {empresa, *menor, *maior});
    const int colunas = q.record().count();
    db::forEachRowView(q, [&](const db::RowView &r) {
        if (r.isNull(int(chave)) || !procurados.contains(r.toInt(int(chave))))
            return;
        QVariantList l;
        l.reserve(colunas);
        for (int i = 0; i < colunas; ++i)
            l << r.value(i);
        linha(std::move(l));
    });
}

void leClientesPelosCodigos(db::Database &db, int empresa, const QString &select,
                            const QList<int> &codigos, const QString &alias,
                            const std::function<void(QVariantList &&)> &linha)
{
    db::forEachCustomerSlice(
        db, empresa, codigos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(select + k.condition, k.values);
            db::forEachRow(q, [&](QVariantList &&l) { linha(std::move(l)); });
        },
        alias);
}

} // namespace tarvo::receivables
