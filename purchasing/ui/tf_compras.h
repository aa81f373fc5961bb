#pragma once

// The purchasing menu ":: Compras ::": the purchasing routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::purchasing {

class Tf_compras : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit Tf_compras(QWidget *parent = nullptr);
    static QString Caption(); // ":: Compras ::"
};

} // namespace tarvo::purchasing
