// The effectuation and end pages of the return wizard: the NF-e step windows docked one after
// the other (generation, batch sending, the authority's answer, the DANFE), then the thanks.

#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// With autoDefault off, pressing Enter in a dialog does not trigger whichever of these buttons has
// the focus.
QPushButton *botaoFim(const char *nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the page as a label for the generated invoice above an empty panel. The step windows are
// docked into that panel later, by acoplaEtapa.
QWidget *TfrmDevolucaoNF::criaEfetivar()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    // The step windows take the page's whole width.
    v->setContentsMargins(0, 0, 0, 0);
    lblNotaGerada = new QLabel(w);
    lblNotaGerada->setObjectName(u"lblNotaGerada"_s);
    v->addWidget(lblNotaGerada);
    pnlNFe = new QWidget(w);
    pnlNFe->setObjectName(u"pnlNFe"_s);
    auto *etapas = new QVBoxLayout(pnlNFe);
    etapas->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the panel all the height the label does not use.
    v->addWidget(pnlNFe, 1);
    return w;
}

QWidget *TfrmDevolucaoNF::criaFim()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    lblFinal = new QLabel(w);
    lblFinal->setObjectName(u"lblFinal"_s);
    lblFinal->setAlignment(Qt::AlignCenter);
    lblFinal->setWordWrap(true);
    auto *pergunta = new QLabel(u"O que deseja fazer agora?"_s, w);
    pergunta->setObjectName(u"lblPergunta"_s);
    pergunta->setAlignment(Qt::AlignCenter);
    auto *botoes = new QHBoxLayout;
    cxbtnVoltar = botaoFim("cxbtnVoltar", u"Voltar ao início"_s, w);
    cxbtnEncerrar = botaoFim("cxbtnEncerrar", u"Encerrar"_s, w);
    botoes->addStretch();
    botoes->addWidget(cxbtnVoltar);
    botoes->addWidget(cxbtnEncerrar);
    botoes->addStretch();
    v->addStretch();
    v->addWidget(lblFinal);
    v->addSpacing(16);
    v->addWidget(pergunta);
    v->addLayout(botoes);
    v->addStretch();
    // Starting over reuses this same window: the datasets are closed first, then the wizard
    // returns to its first page and the initial values are set again.
    connect(cxbtnVoltar, &QPushButton::clicked, this, [this] {
        FechaDataSets();
        goTo(jvWizInicio, false);
        AtribuicoesIniciais();
    });
    connect(cxbtnEncerrar, &QPushButton::clicked, this, [this] { cancel(); });
    return w;
}

// Gives the letter of the step the NF-e flow has reached. Without the NF-e area it is empty,
// matches none of the letters tested below, and so no step opens.
QString TfrmDevolucaoNF::etapaFluxoNFe() const
{
    const PassosNFeDevolucao *passos = passosNFeDevolucao();
    return passos ? passos->EtapaFluxoNFe() : QString();
}

// The shared way to open a step: it docks the step's window into pnlNFe and turns an exception
// into a message that starts with falha. The exception stops here, so the wizard stays usable;
// false means nothing was docked.
bool TfrmDevolucaoNF::acoplaEtapa(PassoNFeDevolucao passo, const QString &subtitulo,
                                  const QString &falha)
{
    PassosNFeDevolucao *passos = passosNFeDevolucao();
    if (!passos)
        return false;
    setStepSubtitle(jvWizEfetivar, subtitulo);
    try {
        passos->Acopla(passo, pnlNFe);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(falha + errorMessage(e), u"E"_s);
        return false;
    }
}

// The previous page has already written the return when this one opens, so going back is closed
// off before the generation step is docked.
void TfrmDevolucaoNF::jvWizEfetivarEnterPage()
{
    setBackEnabled(jvWizEfetivar, false);
    // Without the NF-e area there is nothing to dock, and the page leads on to the end.
    setNextEnabled(jvWizEfetivar, !passosNFeDevolucao());
    acoplaEtapa(PassoNFeDevolucao::Gerar, u"Gerando a Nota Fiscal..."_s,
                u"Erro ao abrir formulário de geração de Nota Fiscal de Devolução. Msg Orig.: "_s);
}

void TfrmDevolucaoNF::EnviaLote()
{
    if (etapaFluxoNFe() != u"E"_s)
        return;
    acoplaEtapa(PassoNFeDevolucao::EnviarLote, u"Enviando lote de Notas Fiscais para o SEFAZ..."_s,
                u"Erro ao abrir formulário de envio de lote de Nota Fiscal. Msg Orig.: "_s);
}

void TfrmDevolucaoNF::ConsultaRetorno()
{
    // The answer is consulted only when the flow stands at R; otherwise the docked step stays as
    // it is.
    if (etapaFluxoNFe() != u"R"_s)
        return;
    acoplaEtapa(PassoNFeDevolucao::ConsultarRetorno, u"Retorno de status da Nota Fiscal gerada."_s,
                u"Erro ao abrir formulário de consulta de retorno do SEFAZ. Msg Orig.: "_s);
}

void TfrmDevolucaoNF::ImpDANFE()
{
    // Leaving here also skips enabling Next below, so a call made too early does not open the way
    // to the end page.
    if (etapaFluxoNFe() != u"I"_s)
        return;
    acoplaEtapa(PassoNFeDevolucao::ImprimirDANFE, u"Impressão do DANFE"_s,
                u"Erro ao abrir formulário de impressão do DANFE. Msg Orig.: "_s);
    // The DANFE is the last step, whether or not its window opened.
    setNextEnabled(jvWizEfetivar, true);
}

// The NF-e steps are reached through a shared accessor and may be serving another wizard. They are
// closed only when this window is the one they are working for.
void TfrmDevolucaoNF::jvWizEfetivarExitPage()
{
    if (PassosNFeDevolucao *passos = passosNFeDevolucao(); passos && passos->Assistente() == this)
        passos->FechaEtapas();
}

// Cancelling needs the same clean-up as leaving the page, so the docked windows are closed here
// too.
void TfrmDevolucaoNF::jvWizEfetivarCancelButtonClick()
{
    jvWizEfetivarExitPage();
}

// The user's name is read each time the page is shown, not when criaFim builds the label.
void TfrmDevolucaoNF::jvWizFimPage()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    lblFinal->setText(
        u.name + u", obrigado por utilizar o Assistente de Notas Fiscais de Devolução - Tarvo!"_s);
}

} // namespace tarvo::invoicing
