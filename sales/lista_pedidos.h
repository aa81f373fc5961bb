#pragma once

// The order list's share in order entry: what the entry window asks of the list that opened
// it (new or changed order, the reopening mark, the digitation batch, the order lock) and
// tells it when it closes. The order list window implements it; tests use a fake.

#include <QString>

#include <optional>

namespace tarvo::sales {

class ListaPedidos {
public:
    virtual ~ListaPedidos() = default;

    // The list's "Novo orçamento" button is down: the window opens a new order.
    virtual bool NovoPedido() const = 0;
    // The list's "Alterar" button is down: the window opens the list's current order.
    virtual bool AlteraPedido() const = 0;
    // 'S' when the list reopened a finalised order for change: the window may not close until
    // it is saved or finalised.
    virtual QString MarcaReabertura() const = 0;
    virtual void LimpaMarcaReabertura() = 0;

    // The list's current digitation batch (COD_LOTE), when it has one chosen.
    virtual std::optional<int> LoteDigitacaoAtual() const = 0;
    // The list reads its batch again (ULT_SEQ raised by a save).
    virtual void ConsultaLoteDigitacao() = 0;

    // Locks ('B') or releases ('D') the order for entry windows (SP_ERP_ATUALIZA_STATUS_PED).
    // False when the lock is held elsewhere (or the order is 'C' or 'H'): nothing changed.
    virtual bool AtualizaStatusPedido(int order, const QString &status) = 0;

    // An e-commerce order whose payment the integrator approved.
    virtual bool PedidoInfracommercePagtoAprovado(int company, int order) = 0;

    // The entry window closed: the list refreshes its rows, raises its new and change
    // buttons, restarts its timer and enables its capture button.
    virtual void PedidoFechado() = 0;
};

} // namespace tarvo::sales
