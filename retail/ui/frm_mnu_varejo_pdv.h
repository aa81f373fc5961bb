#pragma once

// The retail back-office menu ":: Varejo - Zorbel ::": the routines of the system
// "Administração Varejo" the user holds (retail/varejo_menu.h).

#include "framework/ui/module_menu_window.h"

namespace tarvo::retail {

class TfrmMnuVarejoPDV : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuVarejoPDV(QWidget *parent = nullptr);
    static QString Caption(); // ":: Varejo - Zorbel ::"
};

} // namespace tarvo::retail
