#pragma once

// What a sales order books in payables and in the commercial allowance:
//
// - GeraDespesaDescontoOrcamento: the order's discount as an expense title ("PV", flag "D") with
//   its single instalment.
// - Server routines (registerDespesaPedidoRoutines): PRC_ERP_INSERE_CP_TITULOS and
//   PRC_ERP_INSERE_CP_PARCELAS (one payable title, one instalment), SP_ERP_INCVBEXTRATO_PEDVDA
//   and SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA (@PCOD_EMP, @PCOD_FIL, @PCOD_PED: the order's posting
//   to the allowance statement VD_VBEXTRATO and its deduction by movement type).
//
// Every statement joins the caller's transaction; a failure raises to it.

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {

// The discount VR_DESC of the PV_PEDIDO row current in `pedido` as a payable of the supplier
// DESPESAS_EXTRAS of the general parameters row current in `parametros` (TPARAMETROS).
void GeraDespesaDescontoOrcamento(db::Database &db, db::Dataset &pedido, db::Dataset &parametros);

// Registers the routines above (again: replaces them).
void registerDespesaPedidoRoutines();

} // namespace tarvo::payables
