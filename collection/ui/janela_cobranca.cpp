/*
 * Small pieces that collection windows share: who is logged in, how buttons and status bars are
 * built, how F1 and the first showing are guarded, and how a bank code fills a portfolio list. The
 * wait text travels by object name: the bar builder names its first label, and the wait guard
 * later searches that same bar for it and rewrites it. Errors raised by the F1 help and by the
 * first showing pass through ui::guarded, so callers can simply throw.
 */
#include "collection/ui/janela_cobranca.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "collection/composicao_carteira.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

const QString kPainelAguarde = u"pnlAguarde"_s;

void mostraPainel(QStatusBar *bar, const QString &texto)
{
    // A bar that holds no label of that name is accepted, and the text is dropped.
    if (auto *l = bar->findChild<QLabel *>(kPainelAguarde))
        l->setText(texto);
    // Painted at once, because the work that follows can keep the event loop busy and a posted
    // update would wait until it ends.
    if (QWidget *w = bar->window())
        w->repaint();
}

} // namespace

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

QString nomeUsuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

QPushButton *botaoJanela(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a dialog an auto-default button would also be pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

QStatusBar *barraStatusJanela(QWidget *window, const QString &name, const QString &unidade)
{
    auto *bar = new QStatusBar(window);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    auto *aguarde = new QLabel(bar);
    aguarde->setObjectName(kPainelAguarde);
    aguarde->setMinimumWidth(120);
    bar->addWidget(aguarde);
    if (!unidade.isEmpty())
        bar->addPermanentWidget(new QLabel(unidade, bar));
    return bar;
}

void atalhoAjuda(QWidget *window, std::function<void()> ajuda)
{
    auto *acao = new QAction(window);
    acao->setShortcut(QKeySequence(Qt::Key_F1));
    acao->setShortcutContext(Qt::WindowShortcut);
    // With the window as context the connection ends with it, so the help cannot run for a
    // destroyed window.
    QObject::connect(acao, &QAction::triggered, window,
                     [ajuda = std::move(ajuda)] { ui::guarded(ajuda); });
    window->addAction(acao);
}

void abreComDireito(QWidget *window, const std::function<void()> &exigeDireito,
                    const std::function<void()> &formShow)
{
    ui::guarded([&] {
        try {
            exigeDireito();
        } catch (const Error &) {
            // The close is queued, as this runs while the window is still being shown; the rethrow
            // skips formShow and lets the guard display the refusal.
            QTimer::singleShot(0, window, &QWidget::close);
            throw;
        }
        formShow();
    });
}

void preencheCarteirasDoBanco(db::Database &db, QLineEdit *banco, QComboBox *carteiras,
                              const QString &tipoImpressao)
{
    // Emptied before the checks, so a blank or refused bank leaves no portfolios of the previous
    // one.
    carteiras->clear();
    const QString codigo = banco->text().trimmed();
    if (codigo.isEmpty())
        return;
    const int empresa = db::currentCompany();
    if (!receivables::BancoCobrancaCadastrado(db, empresa, codigo)) {
        MensagemSistema(u"Código Bancário não cadastrado"_s, u"I"_s);
        banco->setFocus();
        return;
    }
    PreencheComboCarteiras(db, app::lookupScope(db, empresa, usuarioAtual()), codigo, false,
                           carteiras, tipoImpressao);
    if (carteiras->count() > 0)
        carteiras->setCurrentIndex(0);
}

Aguarde::Aguarde(QStatusBar *bar) : bar_(bar)
{
    // Override cursors are stacked, so this push needs exactly one restore, which the destructor
    // makes even when an exception ends the work.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mostraPainel(bar_, u"Aguarde..."_s);
}

void Aguarde::mostra(const QString &texto)
{
    mostraPainel(bar_, texto);
}

Aguarde::~Aguarde()
{
    QApplication::restoreOverrideCursor();
    mostraPainel(bar_, QString());
}

} // namespace tarvo::collection
