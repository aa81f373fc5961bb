#pragma once

// "FINALIZAR" of the billing centre: every order of the finalisation page's view is finalised
// in a transaction of its own (FinalizaPedidoVenda), its row locked and its situation checked
// inside that transaction, so that an order another station finalised or cancelled meanwhile is
// never finalised twice; an order whose hold another centre took over (an expired hold) is left
// to that centre. The order's print (layout 21 with IMPPEDVENFIN 'S') runs only after
// its commit, and the order is given back to the order list after its commit or rollback. A
// failing order does not stop the others; the user's stop request ends the run between orders.

#include "sales/central_faturamento_listas.h"

#include <QString>

#include <functional>

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::sales {

class Tdm_venda;

struct ResultadoFinalizacaoCentral {
    bool executada = false;    // the run started (the user said Yes)
    bool houveErro = false;    // an order failed: the final message is the error variant
    bool abortada = false;     // a transaction could not start, commit or roll back
    bool interrompida = false; // the user stopped it between orders
    int finalizados = 0;
};

// The order print after a commit; default (empty): layout 21 through the order print
// dispatcher when TIPO_IMP_PED_VDA is "21" and IMPPEDVENFIN 'S'.
using ImpressaoFinalizacaoCentral = std::function<void(int empresa, int pedido)>;

// The default print: the order's layout 21, without a dialog, to the user's order printer
// (TUSUARIOS.CFG_PATHPRINTER_PEDIDO) in QTDVIASIMPGRAFPED copies, or to a PDF under the home
// folder ("Pedido PDF/Ped<order>_Cli<customer>.PDF") when the user has no printer set.
void ImprimePedidoFinalizadoCentral(db::Database &db, int empresa, int pedido, int usuario);

// True when the sales parameters ask for the layout-21 print of each finalised order.
bool ImprimeAposFinalizarCentral(db::Database &db);

// Runs the finalisation over central's current view (steps with their messages, the question to
// the user by APELIDO, the wait line and progress through central's virtuals).
ResultadoFinalizacaoCentral FinalizaPedidosCentral(CentralFaturamento &central, Tdm_venda &dm,
                                                   receivables::Tdm_crp &crp,
                                                   const ImpressaoFinalizacaoCentral &imprime = {});

} // namespace tarvo::sales
