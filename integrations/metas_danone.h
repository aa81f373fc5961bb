#pragma once

// The Danone sales goals of a seller and product class (VD_METAS_DANONE). A goal is checked
// and written in one transaction, the user's right to the register ("Vendas" 13/7) checked
// first; a refused goal writes nothing and comes back with the message and the field to focus,
// for the window to show once the transaction is over.

#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct MetaVendaDanone {
    int vendedor = 0; // 0: not given
    int classe = 0;   // 0: not given
    std::optional<double> metaQtd;
    std::optional<double> metaVlr;
};

struct ChaveMetaDanone {
    int vendedor = 0;
    int classe = 0;
};

struct RecusaMetaDanone {
    QString mensagem;
    QString campo; // "Vendedor", "Classe", "Qtd" or "Valor"
};

// The checks of one goal field ("Qtd" or "Valor"), as leaving the field repeats them.
std::optional<RecusaMetaDanone> ConfereValorMetaDanone(const QString &campo,
                                                       const std::optional<double> &valor);

// Writes the goal of company `empresa`: a new row when `anterior` is empty, else the change of
// the row of that key. The same seller and class twice is refused ("Registro Duplicado!"), on a
// change as on an insert. Throws tarvo::Error when the user lacks the right.
std::optional<RecusaMetaDanone> GravaMetaVendaDanone(db::Database &db, int empresa, int usuario,
                                                     const MetaVendaDanone &meta,
                                                     const std::optional<ChaveMetaDanone> &anterior);

// Deletes the goal of that key of company `empresa`. Throws tarvo::Error without the right.
void ExcluiMetaVendaDanone(db::Database &db, int empresa, int usuario, const ChaveMetaDanone &chave);

// The register's list: the goals of company `empresa` with the seller's name and the class's
// description, searched on the seller's name (`porVendedor`) or the class's description,
// whole or contained (`semelhanca`); an empty text lists them all.
struct ConsultaMetasDanone {
    QString sql;
    QVariantList params;
};
ConsultaMetasDanone PesquisaMetasDanone(int empresa, bool porVendedor, const QString &texto,
                                        bool semelhanca);

} // namespace tarvo::integrations
