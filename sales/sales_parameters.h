#pragma once

// The sales (VD_PARAMETRO) and stock (CE_PARAMETRO) settings the order calculations read (the
// whole sales row is ParametrosVenda). The sales data module reads them when its order datasets
// open, so a window that reopens an order sees the parameters as they are now.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct SalesParameters {
    // VD_PARAMETRO
    int TIPO_IMP_FATPDRE_PED3 = 0;     // not 0: quantities of the order prints with decimals
    QString CALC_PE_CONVEXATA;         // "S": boxes counted only when the quotient is whole
    QString DESC_LIVRE_PROD_PEDVENDA;  // "N": the item shows the product's description
    int QTD_DIG_PROD_ETIQ_PADARIA = 0; // product digits of a scale label (4, else 6)
    int TIPO_PESQ_PROD = 0;            // not 0: long codes are bar codes (PROCODBAR)
    double PERC_LUCRO_MIN_PED = 0;     // above 0: the items show their margin
    // CE_PARAMETRO
    QString HAB_EMPENHO; // "S": the item scroll leaves the reserved stock of the product

    // The parameter rows (defaults above when a table has no row).
    static SalesParameters read(db::Database &db);
};

} // namespace tarvo::sales
