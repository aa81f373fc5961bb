#pragma once

// The invoice module's menu ":: Notas Fiscais ::": the invoice and fiscal routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::shell {

class TF_nf : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TF_nf(QWidget *parent = nullptr);
    static QString Caption(); // ":: Notas Fiscais ::"
};

} // namespace tarvo::shell
