#pragma once

// Rows of an invoice written apart from its draft: an item's commercial unit and the delivery
// address.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The commercial unit of an item (NF_LANC_ITEM_INF_COM): one row per item, replaced when
// written again; the unit cut to 5, the unit value and quantity rounded to 10 and 3 places.
struct PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    std::optional<int> PCOD_PROD;
    int PITEM = 0;
    QString PUNID;
    std::optional<double> PVR_UNIT;
    std::optional<double> PQTD;
};
void PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db::Database &db,
                                         const PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM_Args &a);

// The invoice's delivery address, replacing any it had. Kind "P": the order's own address
// (PV_PEDIDO_ENDERECO), else the customer's main address; "E" and "C": the customer's delivery
// and collection addresses; any other kind the main address.
struct PRC_ERP_INSERE_ENDERECO_NF_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PED = 0;
    int PCOD_LANC = 0;
    int PCOD_CLI = 0;
    QString PTIPO_END;
    bool PLANC_NOVO = false; // a key just taken: no address of an earlier write to remove
};
void PRC_ERP_INSERE_ENDERECO_NF(db::Database &db, const PRC_ERP_INSERE_ENDERECO_NF_Args &a);

} // namespace tarvo::invoicing
