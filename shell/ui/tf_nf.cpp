#include "shell/ui/tf_nf.h"

#include "invoicing/tdm_atualizacao_ibptax.h"
#include "nfe/status_sefaz.h"
#include "shell/invoice_menu.h"
#include "shell/ui/sefaz_status.h"
#include "shell/ui/tf_kelm.h"

#include <QApplication>

#include <exception>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

std::function<int()> &contaIbptax()
{
    static std::function<int()> count;
    return count;
}

std::function<nfe::StatusSefaz *()> &statusNFe()
{
    static std::function<nfe::StatusSefaz *()> status;
    return status;
}

nfe::StatusSefaz *statusDaJanelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *kelm = qobject_cast<TF_kelm *>(w))
            if (SefazStatusPanel *panel = sefazStatusPanel(*kelm))
                return &panel->status();
    return nullptr;
}

} // namespace

TF_nf::TF_nf(QWidget *parent)
    : ModuleMenuWindow(QStringLiteral("TF_nf"), Caption(), SistemaNotaFiscal(),
                       TabelaMenuNotaFiscal(), parent)
{
}

QString TF_nf::Caption()
{
    return QStringLiteral(":: Notas Fiscais ::");
}

void TF_nf::setContaAtualizacoesIBPTAX(std::function<int()> count)
{
    contaIbptax() = std::move(count);
}

void TF_nf::setStatusNFe(std::function<nfe::StatusSefaz *()> status)
{
    statusNFe() = std::move(status);
}

QString MensagemAtualizacaoIBPTAXEmProcesso()
{
    return u"Há uma atualização do IBPTAX em processo, por isso as novas informações para este "
           "cadastro ainda estão sendo preparadas. Aguarde o final da atualização para que as "
           "informações sejam carregadas corretamente. \rO estágio da atualização pode ser "
           "acompanhado pelo ícone do IBPTAX na extremidade superior direita do Tarvo!"_s;
}

QString TF_nf::recusaSemUso(db::Database &, const app::LinhaMenuModulo &linha)
{
    if (linha.especial != app::EspecialMenu::AtualizacaoIBPTAX)
        return {};
    const int abertas =
        contaIbptax() ? contaIbptax()() : invoicing::ContaAtualizacoesIBPTAXAbertas();
    return abertas >= 1 ? MensagemAtualizacaoIBPTAXEmProcesso() : QString();
}

void TF_nf::abre(const app::LinhaMenuModulo &linha)
{
    using E = app::EspecialMenu;
    struct Passo {
        E especial;
        const char16_t *marca;
        void (nfe::StatusSefaz::*proximo)();
    };
    static const Passo passos[] = {
        {E::CadeiaEnviaLote, u"E", &nfe::StatusSefaz::actEnviarExecute},
        {E::CadeiaConsultaRetorno, u"R", &nfe::StatusSefaz::actConsRetornoExecute},
        {E::CadeiaImprimeDANFE, u"I", &nfe::StatusSefaz::actImpressaoDANFEExecute},
    };
    const Passo *passo = nullptr;
    for (const Passo &p : passos)
        if (p.especial == linha.especial)
            passo = &p;
    if (!passo) {
        ModuleMenuWindow::abre(linha);
        return;
    }
    nfe::StatusSefaz *status = statusNFe() ? statusNFe()() : statusDaJanelaPrincipal();
    // A window that sets no mark must not re-run a step with the mark an earlier one left.
    if (status)
        status->valores.EtapaNFe.clear();
    // The flag is looked at even when the window ended by an error.
    std::exception_ptr falha;
    try {
        // Shown as the main window shows its NF-e windows, so the flag is read once it closes.
        if (status && status->AbreJanelaModal)
            status->AbreJanelaModal(linha.classe);
        else
            ModuleMenuWindow::abre(linha);
    } catch (...) {
        falha = std::current_exception();
    }
    if (status && status->valores.EtapaNFe == QString::fromUtf16(passo->marca))
        (status->*(passo->proximo))();
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace tarvo::shell
