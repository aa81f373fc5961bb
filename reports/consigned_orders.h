#pragma once

// The consigned orders of a period with their products, per customer and order, and whether
// their goods came back.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct PRC_VD_REL_CONSIGNADO_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_DIV = 0;     // 0: every branch
    QString PDEVOLVIDO;   // "S" returned, "N" not returned, empty both
    int PCOD_CLIENTE = 0; // 0: every customer
    int PTIPO_DATA = 1;   // 0 delivery (return) date, 1 order date
};
// A consigned order is a company order not cancelled whose movement type has CONSIGNACAO 'S'
// (COD_PED_RETORNO); the order it was made from (COD_PED_ORIGEM) is COD_PED_ORIGINAL, the
// order itself when none is recorded, with its delivery date (DATA_PED_ORIGINAL; the order's
// date when none). RETORNADO 'S' once the consignment was settled (its goods back), else 'N'.
// One row per item not cancelled of the orders of the period (both days whole), by customer
// name, order and item. Columns COD_PED_ORIGINAL, DATA_PED_ORIGINAL, COD_PED_RETORNO, COD_DIV,
// DATA_PED_RETORNO, DT_ENTREGA, RETORNADO, COD_PROD, DESCRICAO, QTD, COD_CLI, NOME_FANTASIA,
// RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, VR_PEDIDO, VR_UNIT, VR_TOTAL.
db::RowSet PRC_VD_REL_CONSIGNADO(db::Database &db, const PRC_VD_REL_CONSIGNADO_Args &a);

// ":: Produtos Consignados ::": a group per customer, a framed group per order, no totals;
// "Página: n de total" on every page.
report::Document DesenhaConsignados(const db::RowSet &rows);

} // namespace tarvo::reports
