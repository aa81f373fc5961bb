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

} // namespace tarvo::receivables
