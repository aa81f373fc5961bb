#pragma once

// The cash-and-banks menu ":: Caixa e Bancos ::": the cash and bank routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::receivables {

class TfrmMnuCaixaeBancos : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuCaixaeBancos(QWidget *parent = nullptr);
    static QString Caption(); // ":: Caixa e Bancos ::"
};

} // namespace tarvo::receivables
