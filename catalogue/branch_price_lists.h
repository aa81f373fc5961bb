#pragma once

// The price lists that follow one branch's cost and price. Kept with the product save, the
// lowest library that changes a branch's cost, so the pricing and sales windows reach it too.

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

struct SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    double PVR_COMPRA = 0;
    double PVR_VENDA = 0;
};

// After the product PCOD_PROD's cost (PVR_COMPRA) and price (PVR_VENDA) were changed for the
// branch PCOD_FIL, every item of the product in the company's lists whose default branch
// (COD_FIL_PDR) is that branch takes the new base: VR_CUSTO_ATUAL = the purchase price for lists
// following the cost (TIPO_ALTERACAO 1), else the sale price; VR_VENDA = that base readjusted by
// the list's PERCREAJUSTEPADRAO, to the cent. Lists of other branches, other companies and
// other products are left alone.
void SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL(
    db::Database &db, const SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL_Args &args);

} // namespace tarvo::catalogue
