#pragma once

// The receivables menu ":: Contas a Receber ::": the receivables routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::receivables {

class TF_receber : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TF_receber(QWidget *parent = nullptr);
    static QString Caption(); // ":: Contas a Receber ::"

protected:
    // The payment-forms register learns its side before it opens.
    void abre(const app::LinhaMenuModulo &linha) override;
};

// Opens the payment-forms register of that row on the receivables or the payables side (the
// side is set before it opens, its caption after); false for any other row.
bool abreFormasPgto(const app::LinhaMenuModulo &linha, bool receber);

} // namespace tarvo::receivables
