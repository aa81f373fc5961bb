#pragma once

// The boleto cancellation routines of the collection data module, here beside the boleto and
// instalment tables they change:
// - SP_ERP_CancelaOcoReg (@NossoNumero, @Empresa): withdraws the boleto's bank-registration
//   occurrence (OCO_REG of the boleto and of its instalment).
// - SP_ERP_CANCELARBOLETO (@PCOD_EMP, @PNOSSONUMERO, @PDATA_CANCEL, @PUSUARIO_CANCEL,
//   @PMOTIVO_CANCEL): the boleto FLAG '2' with the date, user and reason, and its instalment no
//   longer carries it (BOLID cleared). The company is a parameter of its own (the signed-in one
//   when not given): a nosso número is only unique within a company. Raises when the company
//   has no such boleto, or when it is settled (FLAG '1').
// Both join the caller's transaction.

namespace tarvo::receivables {

void registerCancelaBoletoRoutines();

} // namespace tarvo::receivables
