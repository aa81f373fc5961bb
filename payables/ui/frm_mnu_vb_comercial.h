#pragma once

// The commercial allowance menu ":: Verba Comercial ::": the events, statement, closing, report,
// parameters and deductions routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::payables {

class TfrmMnuVBComercial : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuVBComercial(QWidget *parent = nullptr);
    static QString Caption(); // ":: Verba Comercial ::"
};

} // namespace tarvo::payables
