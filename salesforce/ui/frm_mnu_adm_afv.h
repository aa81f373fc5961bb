#pragma once

// The sales-force administration menu ":: Administração AFV::": the routines of the system
// "Administração AFV" the user holds. The configuration and the two authorisation windows open
// only once the handheld check answers true.

#include "framework/ui/module_menu_window.h"

#include <functional>

namespace tarvo::salesforce {

class TfrmMnuAdmAFV : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TfrmMnuAdmAFV(QWidget *parent = nullptr);
    static QString Caption(); // ":: Administração AFV::"

    // The handheld check (TdmPda.VerificaHabilitacaoAfv), installed by the program; without
    // one the gated rows open nothing.
    static std::function<bool()> VerificaHabilitacaoAfv;

protected:
    void abre(const app::LinhaMenuModulo &linha) override;
};

} // namespace tarvo::salesforce
