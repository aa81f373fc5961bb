#pragma once

// The baskets (kit products of the product tree) linked to a customer, with their components.

#include "framework/app/lookup_lists.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// The company's customers with a linked product (VD_CLIENTEXPRODUTO), by trade name: code as
// the item's code, NOME_FANTASIA as its text.
app::LookupItems ClientesComCesta(db::Database &db, int empresa);
// The customer's linked products that have components in the product tree, by description.
app::LookupItems CestasDoCliente(db::Database &db, int empresa, int cliente);

// The components of the customer's linked baskets (only `cesta` when not 0), by basket and
// component. Columns CESTA_CODIGO, CESTA_DESCRICAO, COD_PROD, COD_PROD_EXIBE, DESCRICAO,
// VR_VENDA (the component's quantity times the tree row's sale value), QTD_COMPONENTE.
db::RowSet ConsultaCestaCliente(db::Database &db, int empresa, int cliente, int cesta);

struct CabecalhoCestaCliente {
    QString cliente; // the customer box's text
    bool exibeValores = false;
    QDateTime emissao;
};

// A group per basket: its components, and its quantity and value totals (the value total
// shown even when the detailed values are not).
report::Document DesenhaProdutosVinculados(const db::RowSet &rows,
                                           const CabecalhoCestaCliente &cab);

} // namespace tarvo::reports
