#include "invoicing/negative_stock_release.h"

#include "invoicing/senha_item_saldo_negativo.h"

namespace tarvo::invoicing {

bool LiberaFaturamentoItemSaldoNegativo(db::Database &db, int company)
{
    if (!FaturamentoItemSaldoNegativoExigeSenha(db, company))
        return true;
    return PedeLiberacaoItemNegativo(db, company);
}

} // namespace tarvo::invoicing
