#include "salesforce/ui/frm_hab_afv.h"

#include "framework/ui/frm_ajuda.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

std::function<QString()> TfrmHabAFV::ConsultaStatus;

namespace {

QWidget *pagina(const QString &nome, QWidget *parent, QVBoxLayout *&layout)
{
    auto *w = new QWidget(parent);
    w->setObjectName(nome);
    layout = new QVBoxLayout(w);
    return w;
}

QLabel *rotulo(const QString &nome, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

QString suporte()
{
    return u" Entre em contato com o Suporte Tarvo."_s;
}

} // namespace

TfrmHabAFV::TfrmHabAFV(QWidget *parent, bool downloadEnabled) : ui::Wizard(parent)
{
    setObjectName(u"TfrmHabAFV"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    jwwpBemVindo = addStep(u"Bem vindo"_s, u"Bem vindo"_s,
                           u"Assistente de Registro para Utilização da AFV Tarvo"_s,
                           paginaBemVindo());
    jwipDownConfigPctDll = addStep(u"Download Pacote"_s, u"Download Pacote"_s,
                                   u"Obtém pacote da Versão da Biblioteca AFV "_s,
                                   paginaDownload());
    jwipRegBiblioAFV = addStep(u"Registro de Biblioteca"_s, u"Registro de Biblioteca"_s,
                               u"Instala biblioteca AFV Tarvo"_s, paginaRegistro());
    jwipFinaliza = addStep(u"Fim"_s, u"Fim"_s,
                           u"Final do processo de Instalação / Configuração da Biblioteca AFV"_s,
                           paginaFim());
    setDefaultNextCaption(u"&Avançar >"_s);
    setBackCaption(u"< &Voltar"_s);
    setCancelCaption(u"Cancelar"_s);
    for (int id : {jwwpBemVindo, jwipDownConfigPctDll, jwipRegBiblioAFV, jwipFinaliza}) {
        setBackEnabled(id, false);
        setFinishEnabled(id, false);
    }
    setSkipped(jwipDownConfigPctDll, !downloadEnabled);
    // Each step's Next only after its step succeeded.
    setNextEnabled(jwipRegBiblioAFV, false);
    setNextEnabled(jwipFinaliza, false);
    setEnterHook(jwipFinaliza, [this](Direction) { btnFechar->setFocus(); });
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    // Only Next goes on: Back would rerun a step, and the end page closes through its button.
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton2,
                     QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    start();
}

QString TfrmHabAFV::Caption()
{
    return u":: Habilitação Força de Vendas ::"_s;
}

QString TfrmHabAFV::TextoDownload()
{
    return u"Biblioteca AFV integrada ao sistema: download não necessário."_s;
}

QWidget *TfrmHabAFV::paginaBemVindo()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = pagina(u"pnlBemVindo"_s, this, l);
    QLabel *texto = rotulo(u"lblBemVindo"_s, w);
    texto->setText(u"Assistente de Registro para Utilização da AFV Tarvo"_s);
    l->addWidget(texto);
    l->addStretch();
    return w;
}

QWidget *TfrmHabAFV::paginaDownload()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = pagina(u"pnlDownConfigPctDll"_s, this, l);
    // The client is compiled in: there is no package to fetch and nothing to unpack.
    lblMsgStatus = rotulo(u"lblMsgStatus"_s, w);
    lblMsgStatus->setText(TextoDownload());
    pgbDownConfig = new QProgressBar(w);
    pgbDownConfig->setObjectName(u"pgbDownConfig"_s);
    pgbDownConfig->setValue(100);
    btnExecuta = new QPushButton(u"&Executar"_s, w);
    btnExecuta->setObjectName(u"btnExecuta"_s);
    btnExecuta->setEnabled(false);
    connect(btnExecuta, &QPushButton::clicked, this, [this] { btnExecutaClick(); });
    l->addWidget(lblMsgStatus);
    l->addWidget(pgbDownConfig);
    l->addWidget(btnExecuta, 0, Qt::AlignLeft);
    l->addStretch();
    return w;
}

QWidget *TfrmHabAFV::paginaRegistro()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = pagina(u"pnlRegBiblioAFV"_s, this, l);
    lblMsgStatusReg = rotulo(u"lblMsgStatusReg"_s, w);
    pgbRegBiblio = new QProgressBar(w);
    pgbRegBiblio->setObjectName(u"pgbRegBiblio"_s);
    pgbRegBiblio->setValue(0);
    btnExecReg = new QPushButton(u"E&xecutar"_s, w);
    btnExecReg->setObjectName(u"btnExecReg"_s);
    connect(btnExecReg, &QPushButton::clicked, this, [this] { btnExecRegClick(); });
    l->addWidget(lblMsgStatusReg);
    l->addWidget(pgbRegBiblio);
    l->addWidget(btnExecReg, 0, Qt::AlignLeft);
    l->addStretch();
    return w;
}

QWidget *TfrmHabAFV::paginaFim()
{
    QVBoxLayout *l = nullptr;
    QWidget *w = pagina(u"pnlFinaliza"_s, this, l);
    lblMsgFinal = rotulo(u"lblMsgFinal"_s, w);
    lblMsgFinal->setMinimumSize(360, 178);
    lblMsgFinal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnFechar = new QPushButton(u"Fecha&r"_s, w);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnFechar, &QPushButton::clicked, this, [this] { accept(); });
    l->addWidget(lblMsgFinal);
    l->addWidget(btnFechar, 0, Qt::AlignLeft);
    l->addStretch();
    return w;
}

void TfrmHabAFV::btnExecutaClick()
{
    // Nothing to download: the page only says so.
    lblMsgStatus->setText(TextoDownload());
    pgbDownConfig->setValue(100);
    setNextEnabled(jwipDownConfigPctDll, true);
}

void TfrmHabAFV::statusRegistro(const QString &texto, int posicao)
{
    lblMsgStatusReg->setText(texto);
    pgbRegBiblio->setValue(posicao);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmHabAFV::falhaRegistro(const QString &falha)
{
    statusRegistro(u"Finalizando processo de Registro/Consumo da Biblioteca AFV ..."_s, 100);
    lblMsgFinal->setText(falha + suporte());
    goTo(jwipFinaliza, false);
}

void TfrmHabAFV::btnExecRegClick()
{
    btnExecReg->setEnabled(false);
    const QString passo = u"[1] Consumo WS para validar biblioteca."_s;
    statusRegistro(u"Obtendo dados para teste de Utilização Biblioteca AFV ..."_s, 20);
    QString resposta;
    try {
        resposta = ConsultaStatus ? ConsultaStatus() : QString();
    } catch (const std::exception &e) {
        falhaRegistro(u"Problemas durante o Registro/Consumo do WebService da biblioteca AFV "
                      "Tarvo. Msg. Aux.: "_s +
                      passo + u" Msg. Orig.: "_s + QString::fromUtf8(e.what()));
        return;
    }
    pgbRegBiblio->setValue(40);
    if (resposta == u"OK"_s || resposta == u"NOTOK"_s || resposta.isEmpty()) {
        statusRegistro(u"Sucesso no Registro/Consumo da Biblioteca AFV ..."_s, 100);
        lblMsgFinal->clear();
        setNextEnabled(jwipRegBiblioAFV, true);
        return;
    }
    // Registering the library is not a step here: any other answer ends the wizard.
    falhaRegistro(u"Problemas durante o Registro/Consumo da Biblioteca AFV da biblioteca AFV "
                  "Tarvo. Msg. Aux.: "_s +
                  passo + u" Msg. Orig.: "_s + resposta);
}

} // namespace tarvo::salesforce
