#pragma once

// The differentiated commission of a seller on a product (VD_NEGOCCMS_VDRPRO), as the order
// entry and the sales return read it.

namespace tarvo::commissions {

// Registers SP_ERP_CONSNEGOCCMS_VDRPRO (@PCOD_EMP, @PCOD_VEND, @PCOD_PROD; out
// @PVR_CMSPROUND): the active row's value per unit sold, null without one.
void registerComissaoDiferenciadaRoutines();

} // namespace tarvo::commissions
