#pragma once

// The treasury menu ":: Tesouraria ::": the treasury routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::treasury {

class TfrmMnuTesouraria : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuTesouraria(QWidget *parent = nullptr);
    static QString Caption(); // ":: Tesouraria ::"
};

} // namespace tarvo::treasury
