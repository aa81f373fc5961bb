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

protected:
    // "Gerar Necessidades" and "Necessidades vs Capacidade" open the plan search of their window
    // at once, new or brought up.
    void abre(const app::LinhaMenuModulo &linha) override;
};

} // namespace tarvo::production
