#include "invoicing/invoice_item_products.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tarvo::invoicing {

namespace {

std::optional<int> codigoDe(const QString &produto)
{
    bool numero = false;
    const int codigo = produto.trimmed().toInt(&numero);
    return numero ? std::optional<int>(codigo) : std::nullopt;
}

// Runs `inicio` + "IN (?, …)" + `fim` over `valores` in slices, handing each row to `guarda`
// with its key column first and the asked columns after it.
template <class Guarda>
void lePorLista(db::Database &db, int company, const QString &inicio, const QString &fim,
                const QVariantList &valores, Guarda &&guarda)
{
    db::forEachSlice(valores, [&](const QString &marcas, const QVariantList &fatia) {
        QVariantList params{company};
        params += fatia;
        QSqlQuery q = db.exec(inicio + marcas + fim, params);
        const int n = q.record().count();
        while (q.next()) {
            QVariantList linha;
            for (int i = 1; i < n; ++i)
                linha.append(q.value(i));
            guarda(q.value(0), std::move(linha));
        }
    });
}

} // namespace

ProdutosDosItens::ProdutosDosItens(db::Database &db, int company, const QString &colunas,
                                   const QStringList &produtos)
{
    QVariantList codigos;
    for (const QString &p : produtos)
        if (const std::optional<int> c = codigoDe(p); c && !codigos.contains(*c))
            codigos.append(*c);
    // By their whole keys: a list of codes beside the company is read, on a database never
    // analysed, as all the company's products.
    db::forEachCompanyKeySlice(
        db, QStringLiteral("COD_EMP"), company, QStringLiteral("COD_PROD"), codigos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, ") + colunas +
                                      QStringLiteral(" FROM CE_PRODUTOS WHERE ") + k.condition,
                                  k.values);
            const int n = q.record().count();
            while (q.next()) {
                QVariantList linha;
                for (int i = 1; i < n; ++i)
                    linha.append(q.value(i));
                porCodigo_.insert(q.value(0).toInt(), std::move(linha));
            }
        });

    QVariantList barras;
    for (const QString &p : produtos) {
        const std::optional<int> c = codigoDe(p);
        const QString texto = p.trimmed();
        if ((!c || !porCodigo_.contains(*c)) && !barras.contains(texto))
            barras.append(texto);
    }
    // The lowest code comes first; a later product of the same bar code leaves it in place.
    lePorLista(db, company,
               QStringLiteral("SELECT CODBARRAS, ") + colunas +
                   QStringLiteral(" FROM CE_PRODUTOS WHERE COD_EMP = ? AND CODBARRAS IN ("),
               QStringLiteral(") ORDER BY COD_PROD"), barras,
               [this](const QVariant &chave, QVariantList linha) {
                   const QString texto = chave.toString();
                   if (!porBarras_.contains(texto))
                       porBarras_.insert(texto, std::move(linha));
               });
}

const QVariantList *ProdutosDosItens::produto(const QString &produto) const
{
    if (const std::optional<int> c = codigoDe(produto)) {
        const auto it = porCodigo_.constFind(*c);
        if (it != porCodigo_.constEnd())
            return &*it;
    }
    const auto it = porBarras_.constFind(produto.trimmed());
    return it != porBarras_.constEnd() ? &*it : nullptr;
}

} // namespace tarvo::invoicing
