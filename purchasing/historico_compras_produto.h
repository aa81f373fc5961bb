#pragma once

// The lines of the purchase history by product: each order line of the period with its order,
// buyer, supplier and payment term, newest order first and by item within an order.

#include "framework/db/dataset.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct FiltroHistoricoProduto {
    int empresa = 0;
    QDateTime inicio; // orders from here
    QDateTime fim;    // to before here
    QString produto;  // the lines' product code; empty: every product
};

// The order's columns (as "P.*"), then NOME (the buyer's), FORNECEDOR, DESC_CPG, VR_UNIT and
// QTD. An order lists only with its buyer and supplier, and, without a product, with its
// payment term. Without a product the period's orders are read by their date, then their lines
// by the orders' keys; with one, the product's lines by the product's index, then their orders
// by their keys; the buyers, suppliers and terms by theirs. Joined in one statement, PostgreSQL
// on a database never analysed read the company's lines again for each order.
db::AssembledRows LinhasHistoricoProduto(db::Database &db, const FiltroHistoricoProduto &filtro);

// The same columns, without rows.
db::AssembledRows ColunasHistoricoProduto();

} // namespace tarvo::purchasing
