/*
 * Runs the wizard for voiding invoice numbers as four steps: an introduction, the SEFAZ step, the
 * ERP step and a closing page. The two middle pages start out empty, and the enter hook of each
 * builds its window the first time the step is opened. PermiteSair is the one guard on unfinished
 * ERP work; the leave hook, onCancel and closeEvent all ask it. While it lives, the wizard is also
 * installed as the NF-e assistants' host, through which MostraInutilizacaoERP can move it from the
 * SEFAZ step to the ERP step.
 */
#include "nfe/ui/frm_assistente_inutilizacao.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "nfe/ui/frm_inutilizar_nfe.h"
#include "nfe/ui/frm_inutilizar_nfe_sefaz.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

QString TfrmAssistenteInutilizacao::Caption()
{
    return QStringLiteral(":: Assistente de Inutilização ::");
}

QString TfrmAssistenteInutilizacao::TextoPendencia()
{
    return QStringLiteral("Existe ao menos um lançamento fiscal para processo\rde inutilização. "
                          "Execute o processo para finalizar\ro assistente!");
}

TfrmAssistenteInutilizacao::TfrmAssistenteInutilizacao(TdmNFe &dm, StatusSefaz &status,
                                                       TUdm_CancelamentoNFe &cancelamento,
                                                       QWidget *parent)
    : ui::Wizard(parent), dm_(dm), status_(status), cancelamento_(cancelamento)
{
    setObjectName(QStringLiteral("TfrmAssistenteInutilizacao"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // Registers this object as the current host. The destructor has to undo this, or the
    // registration would point to a deleted window.
    instalaAssistentesNFe(this);

    jvwInicio = addStep(QStringLiteral("Início"), QStringLiteral("Início"),
                        QStringLiteral("Rotina responsável pela inutilização de numerário de nota "
                                       "fiscal eletrônica na SEFAZ. Importante destacar que a "
                                       "inutilização é utilizada para informar ao SEFAZ que a "
                                       "numeração não será utilizada pela empresa, ou seja, os "
                                       "numerários a inutilizar são notas que não foram "
                                       "autorizadas. "),
                        criaInicio());
    // The page is kept in a member because its content comes later: the enter hook docks the
    // window into it. The ERP page works the same way.
    paginaSefaz_ = criaPagina("pnlSEFAZInu");
    jvwSEFAZInu = addStep(QStringLiteral("Inutilização - SEFAZ"),
                          QStringLiteral("Inutilização - SEFAZ"),
                          QStringLiteral("Esse passo serve para inutilização de numerário de nota "
                                         "fiscal para a SEFAZ"),
                          paginaSefaz_);
    paginaErp_ = criaPagina("pnlERPInu");
    jvwERPInu = addStep(QStringLiteral("Inutilização - ERP"), QStringLiteral("Inutilização - ERP"),
                        QStringLiteral("Esse passo serve para inutilização do lançamento da nota "
                                       "fiscal para o ERP"),
                        paginaErp_);
    jvwFim = addStep(QStringLiteral("Fim"), QStringLiteral("Fim"), QString(), criaFim());
    // With back and next disabled on the last step, the page's own buttons lead on from it:
    // "Voltar ao início" and "Encerrar".
    setBackEnabled(jvwFim, false);
    setNextEnabled(jvwFim, false);

    setBackCaption(QStringLiteral("Anterior"));
    setDefaultNextCaption(QStringLiteral("&Próximo >"));
    setCancelCaption(QStringLiteral("Fechar"));

    setEnterHook(jvwSEFAZInu, [this](Direction) {
        // The window is built once and kept when the user moves between steps. The pointer is a
        // QPointer, so it turns null if the window is destroyed, and the next entry then builds a
        // new one.
        if (sefaz_)
            return;
        try {
            auto *janela = new TfrmInutilizarNFe_SEFAZ(dm_, status_);
            janela->Acopla(paginaSefaz_);
            janela->show();
            // Stored only after docking and showing went through. If something throws before this,
            // sefaz_ stays null and the next entry to the step tries again.
            sefaz_ = janela;
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("Erro ao abrir inutilização SEFAZ. Msg Orig.: ") +
                                errorMessage(e),
                            QStringLiteral("E"));
        }
    });
    setEnterHook(jvwERPInu, [this](Direction) {
        // A window that already exists is reused, but its pending entries are loaded again, since
        // the user may have been in other steps meanwhile.
        if (erp_) {
            erp_->CarregaPendentes();
            return;
        }
        try {
            auto *janela = new TfrmInutilizarNFe(dm_, cancelamento_, paginaErp_);
            // A window flag would keep this a separate top-level window even with a parent;
            // Qt::Widget makes it an ordinary child that the page's layout can hold. Changing the
            // flags also hides a widget, so show() must come after this.
            janela->setWindowFlags(Qt::Widget);
            janela->tlbButton->hide();
            janela->stbPrincipal->hide();
            paginaErp_->layout()->addWidget(janela);
            janela->show();
            erp_ = janela;
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("Erro ao abrir inutilização ERP. Msg Orig.: ") +
                                errorMessage(e),
                            QStringLiteral("E"));
        }
    });
    setLeaveHook(jvwERPInu, [this](Direction) { return PermiteSair(); });
    // Returning false keeps the wizard open. The guard comes before the question, so the user is
    // not asked to confirm an exit that would then be refused.
    onCancel = [this] {
        if (!PermiteSair())
            return false;
        // Closing the window runs only the guard; "Fechar" asks first.
        if (fechando_)
            return true;
        return ConfirmacaoSistema(QStringLiteral("Deseja finalizar o assistente de inutilização?"),
                                  QStringLiteral("N"));
    };
    resize(1000, 640);
    // Comes last, when the steps, hooks and captions are in place.
    start(jvwInicio);
}

TfrmAssistenteInutilizacao::~TfrmAssistenteInutilizacao()
{
    // Another wizard may have been installed after this one. The host is cleared only if it is
    // still this object, so that the newer registration survives.
    if (&assistentesNFe() == this)
        instalaAssistentesNFe(nullptr);
}

bool TfrmAssistenteInutilizacao::PermiteSair() const
{
    // Leaving is refused only when four things hold together: the ERP step is current, its window
    // exists, it has pending entries and recusa() is zero. With 3 pending and recusa() at 0 the
    // message appears and the result is false; with recusa() at 1, or on another step, the result
    // is true. A window that failed to open therefore cannot trap the user.
    if (currentId() != jvwERPInu || !erp_ || erp_->pendentes() == 0 || erp_->recusa() != 0)
        return true;
    MensagemSistema(TextoPendencia(), QStringLiteral("I"));
    return false;
}

void TfrmAssistenteInutilizacao::MostraInutilizacaoERP()
{
    // Acts only from the SEFAZ step; on the other steps the call changes nothing.
    if (currentId() == jvwSEFAZInu)
        goTo(jvwERPInu);
}

void TfrmAssistenteInutilizacao::closeEvent(QCloseEvent *event)
{
    if (!PermiteSair()) {
        // An ignored close event leaves the window open, which also avoids the deletion that
        // WA_DeleteOnClose attaches to a successful close.
        event->ignore();
        return;
    }
    // The flag is up only while the base class handles the close, so that onCancel skips its
    // question. It must come down again: if the base keeps the window open, a later "Fechar" still
    // has to ask.
    fechando_ = true;
    ui::Wizard::closeEvent(event);
    fechando_ = false;
}

QWidget *TfrmAssistenteInutilizacao::criaPagina(const char *nome)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(nome));
    auto *l = new QVBoxLayout(w);
    // Without margins the docked window fills the page. The layout itself is required, because the
    // ERP hook adds its window through layout().
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

QWidget *TfrmAssistenteInutilizacao::criaInicio()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("1º Passo: Inutilização de NF-e na SEFAZ"), w));
    l->addWidget(new QLabel(QStringLiteral("2º Passo: Inutilização do lançamento para o ERP"), w));
    l->addStretch(1);
    return w;
}

QWidget *TfrmAssistenteInutilizacao::criaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->addWidget(
        new QLabel(QStringLiteral("Obrigado por utilizar o assistente de Inutilização de Notas!"), w));
    l->addWidget(new QLabel(QStringLiteral("Finalizado processo de inutilização"), w));
    auto *botoes = new QHBoxLayout;
    auto *voltar = new QPushButton(QStringLiteral("Voltar ao início"), w);
    voltar->setObjectName(QStringLiteral("cxbtnVoltar"));
    auto *encerrar = new QPushButton(QStringLiteral("Encerrar"), w);
    encerrar->setObjectName(QStringLiteral("cxbtnEncerrar"));
    botoes->addWidget(voltar);
    botoes->addWidget(encerrar);
    botoes->addStretch(1);
    l->addLayout(botoes);
    l->addStretch(1);
    // jvwInicio is read through this at the time of the click, not copied when the button is made.
    connect(voltar, &QPushButton::clicked, this, [this] { goTo(jvwInicio); });
    // Takes the same way out as the wizard's cancel. PermiteSair lets it pass here, since the ERP
    // step is not the current one.
    connect(encerrar, &QPushButton::clicked, this, [this] { cancel(); });
    return w;
}

} // namespace tarvo::nfe
