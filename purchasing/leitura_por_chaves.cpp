/*
 * Reads rows by lists of keys gathered beforehand, handing each row to a callback or collecting
 * products into a hash, and supplies the supplier join condition that other queries embed in their
 * text. ProdutosDosItens is built on LePorChaves.
 */
#include "purchasing/leitura_por_chaves.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/key_ranges.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

void LePorChaves(db::Database &db, int empresa, const QString &select, const QString &coluna,
                 const QList<int> &codigos, const std::function<void(const QSqlQuery &)> &linha,
                 const QString &prefixo)
{
    // Sorted and stripped of repeats over the whole list, so 5, 3, 5 becomes 3, 5. A repeat
    // landing in another slice would otherwise pass the same row to the callback twice.
    QList<int> unicos = codigos;
    std::sort(unicos.begin(), unicos.end());
    unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, coluna, unicos,
        [&](const db::CompanyKeys &k) {
            // The WHERE is appended here, so the select must not bring its own.
            QSqlQuery q = db.exec(select + u" WHERE "_s + k.condition, k.values);
            while (q.next())
                linha(q);
        },
        prefixo);
}

void LeItensDosPedidos(db::Database &db, int empresa, const QString &select,
                       const QList<int> &numeros,
                       const std::function<void(const QSqlQuery &)> &linha, const QString &condicao,
                       const QVariantList &valores)
{
    // The key columns are written with the alias I, which the caller's select must give to the
    // items table.
    db::forEachRowByKeyRanges(db, select, u"I.COD_EMP"_s, empresa, u"I.COD_PED"_s, numeros, linha,
                              condicao, valores);
}

QHash<int, QVariantList> ProdutosDosItens(db::Database &db, int empresa, const QString &colunas,
                                          const QStringList &produtosDosItens,
                                          const QString &juncoes)
{
    QList<int> codigos;
    for (const QString &texto : produtosDosItens)
        if (const std::optional<int> c = db::integerCodeValue(texto))
            codigos << *c;
    QHash<int, QVariantList> produtos;
    LePorChaves(
        db, empresa, u"SELECT P.COD_PROD, "_s + colunas + u" FROM CE_PRODUTOS P"_s + juncoes,
        u"COD_PROD"_s, codigos,
        [&](const QSqlQuery &q) {
            QVariantList valores;
            // Column 0 is the code used as key; the values follow in the order of `colunas`.
            // Products not found get no entry.
            for (int c = 1; c < q.record().count(); ++c)
                valores << q.value(c);
            produtos.insert(q.value(0).toInt(), valores);
        },
        u"P."_s);
    return produtos;
}

QString FornecedorDaLinha(const db::Database &db, const QString &linha)
{
    // For the alias P this compares the two companies and adds F.COD_FORN = P.COD_FORN.
    return u"%1 = %2 AND F.COD_FORN = %3.COD_FORN"_s.arg(
        db::columnLeadingNoIndex(db, u"F.COD_EMP"_s),
        db::columnLeadingNoIndex(db, linha + u".COD_EMP"_s), linha);
}

} // namespace tarvo::purchasing
