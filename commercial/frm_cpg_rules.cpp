#include "commercial/frm_cpg_rules.h"

namespace tarvo::commercial {

namespace {
PaymentTermWindowHook &openWindow()
{
    static PaymentTermWindowHook hook;
    return hook;
}
} // namespace

InstalmentControls HabilitaEdicaoParcelas(bool browse)
{
    InstalmentControls controls;
    controls.alterEnabled = browse;
    controls.saveEnabled = !browse;
    controls.cancelEnabled = !browse;
    controls.gridReadOnly = browse;
    return controls;
}

void setOpenPaymentTermWindow(PaymentTermWindowHook hook)
{
    openWindow() = std::move(hook);
}

bool paymentTermWindowOpen()
{
    return bool(openWindow());
}

void HabilitaEdicaoParcelasNaJanelaAberta(bool browse)
{
    // A copy: the window may close itself while applying the controls.
    const PaymentTermWindowHook hook = openWindow();
    if (hook)
        hook(HabilitaEdicaoParcelas(browse));
}

} // namespace tarvo::commercial
