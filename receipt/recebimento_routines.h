#pragma once

// The server routines the save of a receipt calls besides the unprocessed-entry writers.
// The received order lines are written by receipt/recebimento_compras_routines.h.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct PRC_ERP_EXEC_RELAC_PRODXFORN_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PROD = 0;
    int PCOD_FORN = 0;
    QString PCOD_PROD_FORN;
    QString PUNID_FORN;
    QString PUNID_PROD;
};

// The product x supplier relation (CC_REL_PROD_FORN) of the company PCOD_EMP, branch PCOD_DIV,
// product PCOD_PROD and supplier PCOD_FORN inserted, or its supplier's code (PCOD_PROD_FORN)
// and units (PUNID_FORN, PUNID_PROD) replaced when it exists.
void PRC_ERP_EXEC_RELAC_PRODXFORN(db::Database &db, const PRC_ERP_EXEC_RELAC_PRODXFORN_Args &args);

} // namespace tarvo::receipt
