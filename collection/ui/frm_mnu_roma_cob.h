#pragma once

// The collection menu ":: Cobrança ::": the collection-route routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::collection {

class TfrmMnuRomaCob : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuRomaCob(QWidget *parent = nullptr);
    static QString Caption(); // ":: Cobrança ::"
};

} // namespace tarvo::collection
