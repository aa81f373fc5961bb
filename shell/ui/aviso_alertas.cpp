/*
 * Keeps the alert icon's picture and hint in step with the current user's unread alerts.
 * InstalaAvisoAlertas gives the main tools three hooks. One counts at once and also hands the
 * alert centre a callback for recounting, one checks the alert version, and one starts the counter
 * thread. Both the direct count and the thread's signal end in mostraContagem, so the icon looks
 * the same whichever path produced the number.
 */
#include "shell/ui/aviso_alertas.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/alertas.h"
#include "salesforce/ui/frm_msg_alertas.h"
#include "shell/alert_thread.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/main_tools.h"
#include "shell/ui/tf_kelm.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <exception>

namespace tarvo::shell {

namespace {

int usuarioAtual()
{
    // Read from the context at each call; the thread, by contrast, receives the code once, when it
    // is built.
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

void mostraContagem(QLabel *icon, int count, const QString &hint)
{
    MainTools::MostraImagem(icon, MainTools::ImagemContadorAlertas(count));
    icon->setToolTip(hint);
}

// Tells the thread when the icon is disabled.
class VigiaAviso final : public QObject {
public:
    // Being a child of the icon, the watcher is deleted with it and needs no other owner.
    VigiaAviso(QLabel *icon, TThreadAlerta *thread) : QObject(icon), thread_(thread)
    {
        icon->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
        // value.
        if (event->type() == QEvent::EnabledChange)
            thread_->AvisoAtivo = static_cast<QWidget *>(watched)->isEnabled();
        // False lets the label go on to handle the event itself.
        return false;
    }

private:
    TThreadAlerta *thread_;
};

} // namespace

void AtualizaAvisoAlertas(db::Database &db, QLabel *icon)
{
    if (!icon)
        return;
    // Stays 0 when the count throws, so after the message the icon still gets a picture and hint
    // instead of keeping old ones.
    int count = 0;
    try {
        count = TThreadAlerta::ContaAlertasNaoLidos(db.settings(), usuarioAtual());
    } catch (const Error &e) {
        MensagemSistema(TThreadAlerta::MensagemErroContagem(e.message()), QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(TThreadAlerta::MensagemErroContagem(QString::fromUtf8(e.what())),
                        QStringLiteral("I"));
    }
    mostraContagem(icon, count, salesforce::HintAvisoAlertas(count));
}

TThreadAlerta *IniciaThreadAlerta(db::Database &db, QLabel *icon, std::function<bool(int)> sleeper)
{
    if (!icon)
        return nullptr;
    try {
        auto *thread = new TThreadAlerta(db.settings(), usuarioAtual(), icon, std::move(sleeper));
        // The event filter only sees later changes, so the flag must first be set from the icon's
        // present state.
        thread->AvisoAtivo = icon->isEnabled();
        new VigiaAviso(icon, thread);
        // With the icon as context object, the lambda runs in the icon's thread and the connection
        // ends when the icon is destroyed, which makes the captured raw pointer valid whenever it
        // is used.
        QObject::connect(thread, &TThreadAlerta::Contagem, icon,
                         [icon](int count, const QString &hint, bool repinta) {
                             mostraContagem(icon, count, hint);
                             if (repinta)
                                 icon->repaint();
                         });
        QObject::connect(thread, &TThreadAlerta::ErroContagem, icon, [](const QString &mensagem) {
            MensagemSistema(mensagem, QStringLiteral("I"));
        });
        return thread;
    } catch (const std::exception &) {
        // A failed start is not reported to the user: the icon gets picture index -1 and the
        // caller a null pointer.
        MainTools::MostraImagem(icon, -1);
        return nullptr;
    }
}

void InstalaAvisoAlertas()
{
    MainTools::SetAlertas({
        .AtualizaAvisoAlertas =
            [](TF_kelm &main, QLabel *icon) {
                if (!main.dm() || !main.dm()->Connected())
                    return;
                AtualizaAvisoAlertas(main.dm()->Connection(), icon);
                // The alert centre refreshes the same notice.
                salesforce::TfrmMsgAlertas::AtualizaAvisoAlertas = [&main, aviso = QPointer(icon)] {
                    // The alert centre may call this much later, so the icon and the connection
                    // are both checked again at that time.
                    if (aviso && main.dm() && main.dm()->Connected())
                        AtualizaAvisoAlertas(main.dm()->Connection(), aviso);
                };
            },
        .VerificaVersaoAlertas =
            [](TF_kelm &main) {
                return main.dm() && main.dm()->Connected() &&
                       salesforce::VerificaVersaoAlertas(main.dm()->Connection());
            },
        .IniciaThreadAlerta =
            [](TF_kelm &main, QLabel *icon) {
                if (main.dm() && main.dm()->Connected())
                    IniciaThreadAlerta(main.dm()->Connection(), icon);
            },
    });
}

} // namespace tarvo::shell
