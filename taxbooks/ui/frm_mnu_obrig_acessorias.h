#pragma once

// ":: Obrig Acessórias ::": the tax-obligation routines the user holds, opened from the menu's
// fixed table (taxbooks/obligations_menu.h).

#include "framework/ui/module_menu_window.h"

namespace tarvo::taxbooks {

class TfrmMnuObrigAcessorias : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuObrigAcessorias(QWidget *parent = nullptr);
    static QString Caption(); // ":: Obrig Acessórias ::"
};

} // namespace tarvo::taxbooks
