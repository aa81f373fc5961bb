#pragma once

// The return wizard's NF-e steps (invoicing/ui/passos_nfe_devolucao.h) over the NF-e step
// windows: it docks them in the wizard's page, keeps the one open window of each kind, and while
// the wizard is open stands as the step windows' return-wizard host, so their "&Avançar" call
// the wizard's step routines. The program installs one, over its NF-e module and status.

#include "invoicing/ui/passos_nfe_devolucao.h"
#include "nfe/ui/nfe_wizard_host.h"
#include "nfe/ui/nfe_windows.h"

#include <QPointer>

#include <array>
#include <functional>

namespace tarvo::nfe {

class TfrmEtapaNFe;

class EtapasNFeDevolucao : public invoicing::PassosNFeDevolucao, public AssistentesNFe {
public:
    explicit EtapasNFeDevolucao(std::function<AmbienteNFe()> ambiente);
    ~EtapasNFeDevolucao() override;

    void DefineAssistente(invoicing::AssistenteDevolucaoNFe *assistente) override;
    invoicing::AssistenteDevolucaoNFe *Assistente() const override { return assistente_; }
    QString EtapaFluxoNFe() const override;
    void Acopla(invoicing::PassoNFeDevolucao passo, QWidget *pagina) override;
    QWidget *Janela(invoicing::PassoNFeDevolucao passo) const override;
    void FechaEtapas() override;

    bool DevolucaoAberta() const override { return assistente_ != nullptr; }
    void EnviaLoteDevolucao() override;
    void ConsultaRetornoDevolucao() override;
    void ImprimeDANFEDevolucao() override;

private:
    TfrmEtapaNFe *criaJanela(invoicing::PassoNFeDevolucao passo, const AmbienteNFe &a);

    std::function<AmbienteNFe()> ambiente_;
    invoicing::AssistenteDevolucaoNFe *assistente_ = nullptr;
    // The step windows' instances, by step.
    std::array<QPointer<TfrmEtapaNFe>, 4> janelas_;
};

// The program's steps, installed for the return wizard.
void instalaEtapasNFeDevolucao(std::function<AmbienteNFe()> ambiente);

} // namespace tarvo::nfe
