#pragma once

// The bar-code menu ":: ZodeZev ::": the receiving, labelling, conference and warehouse-address
// routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::barcode {

class TfrmMnuCodeBar : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuCodeBar(QWidget *parent = nullptr);
    static QString Caption(); // ":: ZodeZev ::"
};

} // namespace tarvo::barcode
