#pragma once

// The production menu ":: PCP ::": the planning, order, record and report routines the user
// holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::production {

class TfrmMnuPCP : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuPCP(QWidget *parent = nullptr);
    static QString Caption(); // ":: PCP ::"
};

} // namespace tarvo::production
