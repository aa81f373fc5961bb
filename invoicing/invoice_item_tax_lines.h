#pragma once

// The tax lines (CE_PRODUTOS_TRIB) of an invoice's products in the customer's state, read in
// one statement for all the items: each item's PIS and COFINS and its accounting account then
// come from memory, answering as ConsultaPisCofinsProdutoUF and RetornaContaContabilProduto do.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

class LinhasTributariasDosItens {
public:
    // The lines of `products` (repeated or not) of the company in the trimmed `state`.
    LinhasTributariasDosItens(db::Database &db, int company, const QString &state,
                              const QList<int> &products);

    // ConsultaPisCofinsProdutoUF of the product and the trimmed CFOP.
    bool pisCofins(int product, const QString &cfop, double &aliqPis, double &aliqCofins,
                   QString &cstPis, QString &cstCofins) const;

    // The line's trimmed COD_CONTA_CONTABIL; empty when none or blank.
    QString contaContabil(int product, const QString &cfop) const;

private:
    struct Linha {
        double aliqPis = 0, aliqCofins = 0;
        QString cstPis, cstCofins;
    };
    QHash<QPair<int, QString>, Linha> linhas_;
    // The first non-blank account of each product and CFOP.
    QHash<QPair<int, QString>, QString> contas_;
};

} // namespace tarvo::invoicing
