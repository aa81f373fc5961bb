#pragma once

// Orders that came from outside sales channels, as order handling asks about them: the
// Infracommerce web shop run for Unilever, orders asked for by integrators, web orders that may
// or may not be cancelled here, and the PrestaShop customer logins. Every routine reads the
// given company's rows only (the callers pass the current company).
//
// The readers never let a query failure escape: they show "<what failed>", a line break,
// "Msg.Original: " and the error (kind "E") and give the fallback named below. The tracking
// writer lets its error reach the caller. The integrators' tracking goes through Tdm_integradores.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// INFRACOMMERCE_PEDIDO has the order. Fallback false.
bool ExistePedidoInfracommerce(db::Database &db, int company, int order);
// The web-shop order's payment is approved: STATUSPGTO 'AP' and a TIPO_PGTO without "CRL"
// (those are never counted as paid). Fallback false.
bool PedidoInfracommercePagtoAprovado(db::Database &db, int company, int order);
// Runs PRC_ERP_GRAVA_PED_TRACKING (1 invoiced, 3 cancelled, 4 delivered). Errors are raised.
void GravaPedidoTracking(db::Database &db, int company, int order, int trackingCode);
// TRACK_COD_OCO_ROMA of the company's INFRACOMMERCE_PARAM_UNILEVER; 0 without a row. Fallback 0.
int RetornaOcorrenciaTrackingRomaneio(db::Database &db, int company);
// INTEGRACAO_ATIVA is 'S'; false without a row. Fallback false.
bool IntegracaoUnileverAtiva(db::Database &db, int company);
// `flag` becomes the order's PEDIDO_INTEGRADOR when the order exists, else stays as it was.
void PedidoPossuiIntegrador(db::Database &db, int company, int order, QString &flag);
// The web order linked to the order allows cancelling (PERMITE_CANCELAMENTO 'S'); false when
// the order has no link. Fallback false.
bool PedidoWebPermiteCancelamento(db::Database &db, int company, int order);
// The company has an active PrestaShop store that logs customers in by reference. Fallback false.
bool UtilizaReferenciaClientePrestaShop(db::Database &db, int company);
// False when another customer of the company already holds the store login for that reference
// and store; `clientes` lists them, each as a carriage return, "Cliente " and the code. The
// customer's own contacts never count. Fallback true.
bool VerificaContaRepetidaPrestaShop(db::Database &db, int company, int customer, int reference,
                                     int store, QString &clientes);

} // namespace tarvo::sales
