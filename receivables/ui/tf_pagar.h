#pragma once

// The payables menu ":: Contas a Pagar ::": the payables routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::receivables {

class Tf_pagar : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit Tf_pagar(QWidget *parent = nullptr);
    static QString Caption(); // ":: Contas a Pagar ::"

protected:
    // The payment-forms register learns its side before it opens.
    void abre(const app::LinhaMenuModulo &linha) override;
};

} // namespace tarvo::receivables
