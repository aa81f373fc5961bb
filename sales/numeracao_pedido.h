#pragma once

// Sales-order numbers: the one counter per company every path draws from lives with the
// invoicing, whose customer returns draw from it too (invoicing/numeracao_pedido_venda.h).

#include "invoicing/numeracao_pedido_venda.h"

namespace tarvo::sales {

using invoicing::ProximoNumeroPedidoVenda;
using invoicing::SP_ERP_GETPROXNUMPEDVENDA;
using invoicing::SP_ERP_GETPROXNUMPEDVENDA_Result;

} // namespace tarvo::sales
