#pragma once

// Products by customer per load: SP_ERP_CONSPRODUTOSXCLIENTESPORROMID gives, for one load of
// the company and one product, one row per document of the load that carries the product (an
// order's items, or an invoice's items; the unit of an invoice item is the product's), with its
// customer, quantity and value, by customer and document.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The rows described above for company PCOD_EMP's load PROMID and product PCOD_PROD.
db::RowSet SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                const QString &PCOD_PROD);

// The company's load's itinerary description; nothing for a load the company does not have.
std::optional<QString> ItinerarioDaCarga(db::Database &db, int company, int romId);
// The company's product's description; nothing when it has no such product.
std::optional<QString> DescricaoDoProduto(db::Database &db, int company, const QString &codProd);

db::RowSet ConsultaProdutosClientesPorRomaneio(db::Database &db, int company, int romId,
                                               const QString &codProd);

struct CabecalhoProdutosClientes {
    QString empresa; // the company's corporate name
    QString produto; // code "-" description
    int romId = 0;
    QDateTime emissao;
};

report::Document RelatorioProdutosClientesPorRomaneio(const db::RowSet &linhas,
                                                      const CabecalhoProdutosClientes &c);

} // namespace tarvo::logistics
