#pragma once

// The order layout "21": the stored template of the order's branch (VD_LAYOUTS_PEDIDOS), else
// the company's with the lowest code, over the print rows of PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21,
// full page or half page as the template says. It goes to the output last chosen in the
// print-range dialog, QTDVIASIMPGRAFPED times.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
struct ContextoImpressaoPedido;
}

namespace tarvo::commercial {

struct LayoutPedidoGravado {
    int codigo = 0;
    QString nome;
    QString modelo;       // the stored template text; empty when never designed
    QString impDevolVinc; // passed to the print routine
    bool meiaPagina = false;
};

// The template of the company's branch, else the company's first by COD_LAYOUT.
std::optional<LayoutPedidoGravado> LayoutGravadoDoPedido(db::Database &db, int company, int branch);

void ImprimePedidoModelo21(const sales::ContextoImpressaoPedido &ctx);

// Plugs the layout into the order print dispatcher.
void registerImpressaoPedido21();

} // namespace tarvo::commercial
