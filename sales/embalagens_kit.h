#pragma once

// The packagings a kit may take (the kit wizard's "Incluir >"): the company's packagings that
// have a product, whose weight range holds the kit's weight, with the product's price in the
// chosen list and its stock at the branch. The weight is a bound number, never SQL text.

#include "framework/db/row_set.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct FiltroEmbalagensKit {
    int company = 0;
    int branch = 0;
    QString priceList;
    double pesoKit = 0;
    // PROD_ATI_INA_PED_VEN 'N': only products active in the branch (its SITUACAO, or the
    // product's INC_ICM when the branch has no row).
    bool somenteAtivos = false;
};

// COD_EMB, DESCRICAO_EMB, COD_PROD, DESCRICAO_PROD, VR_VENDA, SALDO_ESTOQUE (from `estoque`),
// by packaging code.
db::RowSet PesquisaEmbalagensKit(db::Database &db, const FiltroEmbalagensKit &filtro,
                                 const std::function<double(int product)> &estoque);

} // namespace tarvo::sales
