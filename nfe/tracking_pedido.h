#pragma once

// Tracking of sales orders for the e-commerce integrations (the Infracommerce/Unilever shop and
// the order integrators), as the NF-e result records it for authorised invoices: tracking code 1
// = invoiced.
//
// Until the integrations declare their tables and server routines, these do the least that is
// sound: an integration whose table is not declared is not active, an order integrator whose
// request routine is not registered asks for no tracking, and writing a tracking code through a
// routine that is not registered fails (the caller shows it).

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// INFRACOMMERCE_PARAM_UNILEVER.INTEGRACAO_ATIVA is 'S' for the company. A failure shows
// "Erro ao pesquisar Status de Integração Unilever!…" (kind "E") and gives false.
bool IntegracaoUnileverAtiva(db::Database &db, int empresa);

// INFRACOMMERCE_PEDIDO has the order for the company. A failure shows
// "Erro ao pesquisar pedido Infracommerce!…" (kind "E") and gives false.
bool ExistePedidoInfracommerce(db::Database &db, int empresa, int pedido);

// Runs PRC_ERP_GRAVA_PED_TRACKING; failures raise to the caller.
void GravaPedidoTracking(db::Database &db, int empresa, int pedido, int codTracking);

// The order's PV_PEDIDO.PEDIDO_INTEGRADOR (trimmed) into `flag`. A failure shows
// "Erro ao consultar se o pedido possuí solicitação de integrador!…" (kind "E").
void PedidoPossuiIntegrador(db::Database &db, int empresa, int pedido, QString &flag);

// Runs PRC_INTEGRADORES_SOLICITA_TRCK: the integrator (the row's Integrador) into `integrador`, true
// when its SolicitaTrck is 'S'. False when the routine is not registered.
bool VerificaSolicitacaoTracking(db::Database &db, int empresa, int pedido, QString &integrador);

// Runs PRC_INTEGRADORES_GRAVA_TRCK (not yet integrated, type 'I'); failures raise to the caller.
void GravaTrackingIntegrador(db::Database &db, int empresa, int pedido, const QString &integrador,
                             int codTracking);

} // namespace tarvo::nfe
