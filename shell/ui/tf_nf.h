#pragma once

// The invoice module's menu ":: Notas Fiscais ::": the invoice and fiscal routines the user holds.
// "IBPTAX" stays closed while an IBPT update runs; the NF-e step windows hand over to the main
// window's next NF-e action when they close asking for it.

#include "framework/ui/module_menu_window.h"

#include <functional>

namespace tarvo::nfe {
class StatusSefaz;
}

namespace tarvo::shell {

class TF_nf : public ui::ModuleMenuWindow {
    Q_OBJECT
public:
    explicit TF_nf(QWidget *parent = nullptr);
    static QString Caption(); // ":: Notas Fiscais ::"

    // The IBPT updates running elsewhere (default: invoicing::ContaAtualizacoesIBPTAXAbertas).
    static void setContaAtualizacoesIBPTAX(std::function<int()> count);
    // The NF-e chain the step windows hand over to (default: the main window's); nullptr: none.
    static void setStatusNFe(std::function<nfe::StatusSefaz *()> status);

protected:
    QString recusaSemUso(db::Database &db, const app::LinhaMenuModulo &linha) override;
    void abre(const app::LinhaMenuModulo &linha) override;
};

// "Há uma atualização do IBPTAX em processo, …": why the IBPT window does not open.
QString MensagemAtualizacaoIBPTAXEmProcesso();

} // namespace tarvo::shell
