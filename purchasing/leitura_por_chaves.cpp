#include "purchasing/leitura_por_chaves.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

void LePorChaves(db::Database &db, int empresa, const QString &select, const QString &coluna,
                 const QList<int> &codigos, const std::function<void(const QSqlQuery &)> &linha,
                 const QString &prefixo)
{
    QList<int> unicos = codigos;
    std::sort(unicos.begin(), unicos.end());
    unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, coluna, unicos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(select + u" WHERE "_s + k.condition, k.values);
            while (q.next())
                linha(q);
        },
        prefixo);
}

namespace {

constexpr int kSaltoEntrePedidos = 100;

// The numbers in runs whose gaps are at most kSaltoEntrePedidos wide.
QList<std::pair<int, int>> Faixas(QList<int> numeros)
{
    std::sort(numeros.begin(), numeros.end());
    QList<std::pair<int, int>> faixas;
    for (const int n : std::as_const(numeros)) {
        if (faixas.isEmpty() || n - faixas.last().second > kSaltoEntrePedidos)
            faixas.append({n, n});
        else
            faixas.last().second = n;
    }
    return faixas;
}

} // namespace

void LeItensDosPedidos(db::Database &db, int empresa, const QString &select,
                       const QList<int> &numeros,
                       const std::function<void(const QSqlQuery &)> &linha, const QString &condicao,
                       const QVariantList &valores)
{
    const QSet<int> pedidos(numeros.begin(), numeros.end());
    for (const auto &[de, ate] : Faixas(numeros)) {
        QSqlQuery q = db.exec(
            select + u" WHERE I.COD_EMP = ? AND I.COD_PED >= ? AND I.COD_PED <= ?"_s + condicao,
            QVariantList{empresa, de, ate} + valores);
        while (q.next())
            if (pedidos.contains(q.value(0).toInt()))
                linha(q);
    }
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
            for (int c = 1; c < q.record().count(); ++c)
                valores << q.value(c);
            produtos.insert(q.value(0).toInt(), valores);
        },
        u"P."_s);
    return produtos;
}

} // namespace tarvo::purchasing
