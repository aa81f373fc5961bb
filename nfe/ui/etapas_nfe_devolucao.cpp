/*
 * Docks NF-e step windows in pages supplied by the return wizard and passes the windows' step
 * requests back to it. DefineAssistente ties the object to a wizard and registers it as the shared
 * host; Acopla then builds and docks a window for a step. The environment callback is asked again
 * at each use, so module and status are not cached here. Windows sit in QPointer slots indexed by
 * step, which turn null by themselves when Qt destroys a window.
 */
#include "nfe/ui/etapas_nfe_devolucao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

namespace tarvo::nfe {

using invoicing::PassoNFeDevolucao;

EtapasNFeDevolucao::EtapasNFeDevolucao(std::function<AmbienteNFe()> ambiente)
    : ambiente_(std::move(ambiente))
{
}

EtapasNFeDevolucao::~EtapasNFeDevolucao()
{
    // The identity test leaves another host in place if one has been installed since.
    if (&assistentesNFe() == this)
        instalaAssistentesNFe(nullptr);
}

void EtapasNFeDevolucao::DefineAssistente(invoicing::AssistenteDevolucaoNFe *assistente)
{
    // The pointer is borrowed, not owned, so the wizard must pass null here before it goes away.
    assistente_ = assistente;
    if (assistente)
        instalaAssistentesNFe(this);
    else if (&assistentesNFe() == this)
        instalaAssistentesNFe(nullptr);
}

QString EtapasNFeDevolucao::EtapaFluxoNFe() const
{
    // Calling an empty std::function would throw, so an unset callback is replaced by a default
    // environment.
    const AmbienteNFe a = ambiente_ ? ambiente_() : AmbienteNFe();
    return a.status ? a.status->valores.EtapaNFe : QString();
}

TfrmEtapaNFe *EtapasNFeDevolucao::criaJanela(PassoNFeDevolucao passo, const AmbienteNFe &a)
{
    // Both `a.dm` and `a.status` are dereferenced below, so the caller must have checked them;
    // Acopla does. The new window belongs to the caller.
    switch (passo) {
    case PassoNFeDevolucao::Gerar:
        return new TfrmGerarNFe(*a.dm, *a.status);
    case PassoNFeDevolucao::EnviarLote:
        return new TfrmEnviarLote(*a.dm, *a.status);
    case PassoNFeDevolucao::ConsultarRetorno: {
        auto *janela = new TfrmConsultarRetorno(*a.dm, *a.status);
        janela->setCancelamento(a.cancelamento);
        return janela;
    }
    case PassoNFeDevolucao::ImprimirDANFE:
        return new TfrmImpressaoDANFE(*a.dm, *a.status);
    }
    return nullptr;
}

void EtapasNFeDevolucao::Acopla(PassoNFeDevolucao passo, QWidget *pagina)
{
    const AmbienteNFe a = ambiente_ ? ambiente_() : AmbienteNFe();
    if (!a.dm || !a.status)
        throw Error(QStringLiteral("Módulo de NF-e não disponível."));
    // The enum value is the slot index, and at() throws if a step is added without enlarging the
    // array.
    QPointer<TfrmEtapaNFe> &instancia = janelas_.at(static_cast<std::size_t>(passo));
    // The step's previous window goes before its successor is built, so a step has at most one.
    // Deleting a null pointer does nothing.
    delete instancia.data();
    // Until the release at the end, an exception during docking or setup frees the new window and
    // leaves the slot null.
    std::unique_ptr<TfrmEtapaNFe> janela(criaJanela(passo, a));
    janela->Acopla(pagina);
    // Docked, the window's own close, status bar and toolbar give way to the wizard's buttons.
    janela->stbPrincipal->hide();
    janela->tlbButton->hide();
    // The page beside the wizard's route is narrower than a window of its own.
    for (QComboBox *lista : {janela->dblckEmpresa, janela->dblckFilial}) {
        lista->setEnabled(true);
        lista->setMinimumContentsLength(10);
    }
    if (passo == PassoNFeDevolucao::ImprimirDANFE) {
        // The fields take day, month and a two-digit year; the search runs as the window shows.
        auto *danfe = static_cast<TfrmImpressaoDANFE *>(janela.get());
        // The date comes from the database server, so the workstation's clock has no influence. 5
        // March 2024 becomes "05/03/24" in both fields.
        const QString hoje = a.dm->adoconn().serverDateTime().date().toString(u"dd/MM/yy");
        danfe->mskDtInicial->setText(hoje);
        danfe->mskDtFinal->setText(hoje);
    }
    janela->show();
    instancia = janela.release();
}

QWidget *EtapasNFeDevolucao::Janela(PassoNFeDevolucao passo) const
{
    // A closed window is freed later; it is no longer the step's.
    TfrmEtapaNFe *janela = janelas_.at(static_cast<std::size_t>(passo)).data();
    // isHidden() reports an explicit hide, so a window whose wizard page is merely not showing
    // still counts as open.
    return janela && !janela->isHidden() ? janela : nullptr;
}

void EtapasNFeDevolucao::FechaEtapas()
{
    for (QPointer<TfrmEtapaNFe> &janela : janelas_)
        if (janela && !janela->isHidden()) {
            // Closing frees the window later; the step has no window from now on.
            TfrmEtapaNFe *aberta = janela.data();
            // The slot is cleared before close(), so code that runs during the close and asks
            // Janela for this step already gets null.
            janela = nullptr;
            aberta->close();
        }
}

void EtapasNFeDevolucao::EnviaLoteDevolucao()
{
    // With no wizard attached, this and the two forwards below do nothing.
    if (assistente_)
        assistente_->EnviaLote();
}

void EtapasNFeDevolucao::ConsultaRetornoDevolucao()
{
    if (assistente_)
        assistente_->ConsultaRetorno();
}

void EtapasNFeDevolucao::ImprimeDANFEDevolucao()
{
    if (assistente_)
        assistente_->ImpDANFE();
}

void instalaEtapasNFeDevolucao(std::function<AmbienteNFe()> ambiente)
{
    // Static storage keeps the object alive after the return, because the invoicing side receives
    // just a raw pointer. On a repeated call the new object is built before the old one is
    // destroyed.
    static std::unique_ptr<EtapasNFeDevolucao> etapas;
    etapas = std::make_unique<EtapasNFeDevolucao>(std::move(ambiente));
    invoicing::instalaPassosNFeDevolucao(etapas.get());
}

} // namespace tarvo::nfe
