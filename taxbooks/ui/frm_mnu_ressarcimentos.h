#pragma once

// ":: Ressarcimentos ::": the ICMS-ST refund routines the user holds, opened from the menu's
// fixed table (taxbooks/ressarcimento_st_menu.h).

#include "framework/ui/module_menu_window.h"

namespace tarvo::taxbooks {

class TfrmMnuRessarcimentos : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuRessarcimentos(QWidget *parent = nullptr);
    static QString Caption(); // ":: Ressarcimentos ::"
};

} // namespace tarvo::taxbooks
