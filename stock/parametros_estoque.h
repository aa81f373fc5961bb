#pragma once

// The stock parameters' row (CE_PARAMETRO), typed, for the stock movement entry: read by one
// statement when the window opens a movement and handed to the rules it calls. Without a row,
// or without a column in an older database, a field keeps its default (empty text).
//
// CHAR columns come trimmed (PostgreSQL pads them).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct ParametrosEstoque {
    bool existe = false; // the table has its row
    QString ALT_CUSTO_PRODUTO;
    QString HAB_CUSTOPORFILIAL;
    QString CONS_VRCOMPRA_IGUAL;
    QString HAB_CAMPOS_ORIG_NF;

    static ParametrosEstoque le(db::Database &db);
};

} // namespace tarvo::stock
