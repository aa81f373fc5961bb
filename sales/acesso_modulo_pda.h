#pragma once

// The handheld access check the order entry runs after finalising an order.
//
// Server routine (registerAcessoModuloPdaRoutines):
// - SP_ERP_VALIDAPERMISSAOACESSOMODPDA (@PCOD_EMP, @PCOD_VEND; out @PHAB_MOD_PDA,
//   @PHAB_VEND_PDA, @PVEND_ID_PDA): whether the handheld module is enabled ("S"), whether the
//   seller uses a handheld ("S") and the seller's handheld id (text of 5). The sales-force
//   handheld module does not exist yet, so the routine answers the module off: "N", "N" and a
//   null id, for any company and seller.

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Runs the routine for the company and seller; the order entry uses no result.
void ValidaPermissaoAcessoModPda(db::Database &db, int company, int seller);

// Registers the routine above (again: replaces it).
void registerAcessoModuloPdaRoutines();

} // namespace tarvo::sales
