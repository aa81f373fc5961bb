#pragma once

// Server routines that record the tracking events of orders from outside sales channels, for
// the exchanges to send later.
//
// - PRC_ERP_GRAVA_PED_TRACKING (@PCOD_EMP, @PCOD_PED, @PCOD_TRACKING): the web-shop order's
//   event in PV_PEDIDO_TRACKING, waiting to be sent (ENVIADO 'N'). Recording the same code again
//   keeps one row, with the new time, to be sent again. An order that is not a web-shop order of
//   the company (INFRACOMMERCE_PEDIDO) records nothing.
// - PRC_INTEGRADORES_SOLICITA_TRCK (@PCOD_EMP, @PCOD_PED): one row, SOLICITATRCK ('S' when the
//   integrator that asked for the order wants tracking, else 'N') and INTEGRADOR (its code, 0
//   for none), from INTEGRADORES_PEDIDO_TRCK.
// - PRC_INTEGRADORES_GRAVA_TRCK (@PCOD_EMP, @PCOD_PED, @PCOD_TRACKING, @PINTEGRADO,
//   @PCOD_INTEGRADOR, @PTIPO): the integrator's event in INTEGRADORES_TRCK, one row per order,
//   code and integrator, with the given INTEGRADO and TIPO and the new time.
// - PRC_INTEGRADORES_SOLICITA_PARAMETRO (@PCOD_EMP, @PNOME_PARAM, @PCOD_DIV, @PCOD_ORIGEM,
//   out @PARAMETRO_OUTPUT): the parameter's VALOR_PARAM in PARAM_INTEGRADORES, empty when unset.
//
// A missing company, order, tracking code or integrator is refused. Each write is one upsert,
// so two workstations recording the same event at once leave one row.

namespace tarvo::integrations {

// Registers the routines above (again: replaces them).
void registerTrackingRoutines();

} // namespace tarvo::integrations
