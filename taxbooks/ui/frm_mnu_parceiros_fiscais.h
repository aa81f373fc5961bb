#pragma once

// ":: Parceiros Fiscais ::": the fiscal partners routines the user holds, opened from the menu's
// fixed table (taxbooks/fiscal_partners_menu.h).

#include "framework/ui/module_menu_window.h"

namespace tarvo::taxbooks {

class TfrmMnuParceirosFiscais : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuParceirosFiscais(QWidget *parent = nullptr);
    static QString Caption(); // ":: Parceiros Fiscais ::"
};

} // namespace tarvo::taxbooks
