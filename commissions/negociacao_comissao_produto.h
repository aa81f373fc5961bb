#pragma once

// The commission a seller negotiated per unit of a product (VD_NEGOCCMS_VDRPRO).
//
// Server routine (registerNegociacaoComissaoProdutoRoutines):
// - SP_ERP_CONSNEGOCCMS_VDRPRO (@PCOD_EMP, @PCOD_VEND, @PCOD_PROD, out @PVR_CMSPROUND): the
//   value per unit of the seller's active row ('S') for the product; null when there is none.

namespace tarvo::commissions {

// Registers the routine above (again: replaces it).
void registerNegociacaoComissaoProdutoRoutines();

} // namespace tarvo::commissions
