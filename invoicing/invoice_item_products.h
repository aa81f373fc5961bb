#pragma once

// The products of an invoice's items, read for all the items at once. An item names its
// product by text: the company's COD_PROD when the text is a number, else (or when no product
// has that code) a CODBARRAS, the lowest COD_PROD first when several products share it. Two
// statements serve any number of items: one for the codes, one for the bar codes left over.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

class ProdutosDosItens {
public:
    // `colunas` is a fixed list of CE_PRODUTOS columns ("UNID, FATOR"); `produtos` the items'
    // product texts, repeated or not.
    ProdutosDosItens(db::Database &db, int company, const QString &colunas,
                     const QStringList &produtos);

    // The columns' values of the item's product, in the order asked; null when none.
    const QVariantList *produto(const QString &produto) const;

private:
    QMap<int, QVariantList> porCodigo_;
    QMap<QString, QVariantList> porBarras_;
};

} // namespace tarvo::invoicing
