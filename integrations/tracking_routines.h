#pragma once

// Server routines that record the tracking events of orders from outside sales channels, for
// the exchanges to send later. Each write is one upsert, so two workstations recording the
// same event at once leave one row.

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The web-shop order's event in PV_PEDIDO_TRACKING, waiting to be sent (ENVIADO 'N'), for the
// company PCOD_EMP, order PCOD_PED and tracking code PCOD_TRACKING. Recording the same code
// again keeps one row, with the new time, to be sent again. An order that is not a web-shop
// order of the company (INFRACOMMERCE_PEDIDO) records nothing.
void PRC_ERP_GRAVA_PED_TRACKING(db::Database &db, int PCOD_EMP, int PCOD_PED, int PCOD_TRACKING);

// One row, SOLICITATRCK ('S' when the integrator that asked for the order PCOD_PED of the
// company PCOD_EMP wants tracking, else 'N') and INTEGRADOR (its code, 0 for none), from
// INTEGRADORES_PEDIDO_TRCK.
db::RowSet PRC_INTEGRADORES_SOLICITA_TRCK(db::Database &db, int PCOD_EMP, int PCOD_PED);

// The codes have no default: one left out is refused.
struct PRC_INTEGRADORES_GRAVA_TRCK_Args {
    std::optional<int> PCOD_EMP;
    std::optional<int> PCOD_PED;
    std::optional<int> PCOD_TRACKING;
    QString PINTEGRADO;
    std::optional<int> PCOD_INTEGRADOR;
    QString PTIPO;
};

// The integrator's event in INTEGRADORES_TRCK, one row per order, code and integrator, with
// the given INTEGRADO and TIPO (their first letter) and the new time. Throws Error for a code
// left out.
void PRC_INTEGRADORES_GRAVA_TRCK(db::Database &db, const PRC_INTEGRADORES_GRAVA_TRCK_Args &args);

struct PRC_INTEGRADORES_SOLICITA_PARAMETRO_Result {
    QString PARAMETRO_OUTPUT;
};

// The integrator's parameter PNOME_PARAM of the company, branch and origin: its VALOR_PARAM in
// PARAM_INTEGRADORES, empty when unset.
PRC_INTEGRADORES_SOLICITA_PARAMETRO_Result
PRC_INTEGRADORES_SOLICITA_PARAMETRO(db::Database &db, int PCOD_EMP, const QString &PNOME_PARAM,
                                    int PCOD_DIV, int PCOD_ORIGEM);

} // namespace tarvo::integrations
