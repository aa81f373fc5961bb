#pragma once

// Server routines of the price lists.
//
// SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PVR_COMPRA,
// @PVR_VENDA): after a product's cost and price were changed for one branch, every item of the
// product in the company's lists whose default branch (COD_FIL_PDR) is that branch takes the
// new base: VR_CUSTO_ATUAL = the purchase price for lists following the cost (TIPO_ALTERACAO 1),
// else the sale price; VR_VENDA = that base readjusted by the list's PERCREAJUSTEPADRAO, to the
// cent. Lists of other branches, other companies and other products are left alone.

namespace tarvo::pricing {

void registerPricingRoutines();

} // namespace tarvo::pricing
