#pragma once

// The stock menu ":: Estoques ::": the stock routines the user holds.

#include "purchasing/ui/module_menu_window.h"

namespace tarvo::purchasing {

class TF_estoques : public ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TF_estoques(QWidget *parent = nullptr);
    static QString Caption(); // ":: Estoques ::"
};

} // namespace tarvo::purchasing
