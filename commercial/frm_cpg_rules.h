#pragma once

// What the payment-term register asks of its instalment controls, without its window: the
// window applies the answer, and the main data module reaches the open window through the hook
// it installs while open.

#include <functional>

namespace tarvo::commercial {

// The instalment controls of the payment-term window.
struct InstalmentControls {
    bool alterEnabled = false;  // "Alterar"
    bool saveEnabled = false;   // "Salvar"
    bool cancelEnabled = false; // "Cancelar"
    bool gridReadOnly = false;  // the instalment grid
};

// Browsing (true) enables "Alterar", disables "Salvar" and "Cancelar" and makes the grid
// read-only; editing (false) does the opposite.
InstalmentControls HabilitaEdicaoParcelas(bool browse);

// The open payment-term window installs how it applies the controls, and removes it (an empty
// function) when it closes.
using PaymentTermWindowHook = std::function<void(const InstalmentControls &)>;
void setOpenPaymentTermWindow(PaymentTermWindowHook hook);
bool paymentTermWindowOpen();

// HabilitaEdicaoParcelas on the open payment-term window; nothing when none is open.
void HabilitaEdicaoParcelasNaJanelaAberta(bool browse);

} // namespace tarvo::commercial
