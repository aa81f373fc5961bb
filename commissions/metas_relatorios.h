#pragma once

// The monthly goal reports per seller and maker, class or product: each goal of the period's
// months (general goals, or per-merchandise goals for the merchandise routines; product goals)
// beside what its seller sold of that maker, class (and merchandise group) or product in the
// goal's branch and month, within the period: the value or the quantity (PANALISE 0 or 1) of
// the items of the company's orders not cancelled, of the goal's movement types, by order date
// (PDATA 1) or delivery date (0). PESO_LIQUIDO is the items' quantity times the product's net
// weight; IND_REPRES is sold over goal in percent (4 decimals; 0 for a goal of 0). Rows ordered
// by branch, year, month, seller name and description; MES as text "MM" and MESINT its number.
// A reversed period gives no rows.

#include "commissions/metas_vendas.h"

#include <QDate>

namespace tarvo::commissions {

struct RelatorioMetaMensalParams {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;   // 0: all
    int PVENDEDOR = 0;  // 0: all
    int PDIMENSAO = 0;  // @PFABRICANTE / @PCLASSE / @PCOD_PROD; 0: all
    int PFABRICANTE = 0; // product routine: the products of this maker; 0: all
    std::optional<int> PMERCADORIA; // merchandise routines; none: all
    QDate PDT_INI;
    QDate PDT_FIM;
    int PDATA = 1;
    int PANALISE = 1;
    int PAGRUPAMENTO = 0; // the report's order; the rows are the same
};

db::RowSet PRC_ERP_REL_METAMENSAL_FABRIC(db::Database &db, const RelatorioMetaMensalParams &p);
db::RowSet PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db::Database &db,
                                              const RelatorioMetaMensalParams &p);
db::RowSet PRC_ERP_REL_METAMENSAL_CLASSE(db::Database &db, const RelatorioMetaMensalParams &p);
db::RowSet PRC_ERP_REL_METAMENSAL_CLASSE_MERC(db::Database &db,
                                              const RelatorioMetaMensalParams &p);
db::RowSet SP_ERP_REL_METAMENSAL(db::Database &db, const RelatorioMetaMensalParams &p);

} // namespace tarvo::commissions
