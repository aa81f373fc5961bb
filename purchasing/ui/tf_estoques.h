#pragma once

// The stock menu ":: Estoques ::": the stock routines the user holds.

#include "framework/ui/module_menu_window.h"

namespace tarvo::purchasing {

class TF_estoques : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TF_estoques(QWidget *parent = nullptr);
    static QString Caption(); // ":: Estoques ::"

protected:
    // The stock commitment rows open only with the commitment parameter on.
    QString recusa(db::Database &db, const app::LinhaMenuModulo &linha) override;
};

} // namespace tarvo::purchasing
