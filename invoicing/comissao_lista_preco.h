#pragma once

// The commissions of a price list (its price band, its fixed rate) and the customer's negotiated
// price, read by the order entry (sales) and by the invoice discounts alike, so they live below
// both.

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// PRC_ERP_CONS_COMISSAO_FAIXA_VALOR: one row COMISSAO when the list PCOD_LISTA of company
// PCOD_EMP (the current company when none is given) charges by band (TIPO_COMISSAO 1) and holds
// product PCOD_PROD. A unit price PVR_UNIT at or above the item's VR_VENDA earns COMISSAO_MAX,
// at or below its VLR_MIN (VR_VENDA when empty) COMISSAO_MIN, linearly between, rounded to 2
// decimals. The item's band commissions stand; empty ones take the list's. No row otherwise.
db::RowSet PRC_ERP_CONS_COMISSAO_FAIXA_VALOR(db::Database &db, std::optional<int> PCOD_EMP,
                                             int PCOD_PROD, const QString &PCOD_LISTA,
                                             double PVR_UNIT);

// SP_ERP_GETCOMSOBREVENDAS: PVLRCOM := PER_COMISSAO of the list PCOD_LSTPRC's item of product
// PCOD_PROD when the list is a fixed-commission list (TIPO_COMISSAO 0 or empty); with
// PVALIDA_COMNEGOCESPEC "S", PVLRUNINEGOC := VLR_NEGOC of customer PCOD_CLI's open negotiation
// of the product (VD_NEGOCPRECO with STATUS "A" whose DT_VAL_INI / DT_VAL_FIM, when set, hold
// the server's date; the latest SEQUENCIA when several are). PVLRCOMPRODUNID stays empty: no
// per-unit commission is kept. Outputs not found are empty; amounts at 2 decimals. Company
// PCOD_EMP (the current company when none is given); branch, seller and PATEND_INTERNO are not
// read.
struct SP_ERP_GETCOMSOBREVENDAS_Args {
    std::optional<int> PCOD_EMP;
    int PCOD_FIL = 0;
    QString PCOD_LSTPRC;
    int PVENDEDOR = 0;
    int PCOD_PROD = 0;
    int PCOD_CLI = 0;
    QString PATEND_INTERNO;
    QString PVALIDA_COMNEGOCESPEC;
};
struct SP_ERP_GETCOMSOBREVENDAS_Result {
    std::optional<double> PVLRCOM;
    std::optional<double> PVLRUNINEGOC;
    std::optional<double> PVLRCOMPRODUNID;
};
SP_ERP_GETCOMSOBREVENDAS_Result SP_ERP_GETCOMSOBREVENDAS(db::Database &db,
                                                         const SP_ERP_GETCOMSOBREVENDAS_Args &args);

} // namespace tarvo::invoicing
