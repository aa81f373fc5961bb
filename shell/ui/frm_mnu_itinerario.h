#pragma once

// The logistics menu ":: Logística ::": the logistics routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::shell {

class TfrmMnuItinerario : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuItinerario(QWidget *parent = nullptr);
    static QString Caption(); // ":: Logística ::"
};

} // namespace tarvo::shell
