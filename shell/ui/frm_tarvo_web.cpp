#include "shell/ui/frm_tarvo_web.h"

#include "framework/core/messages.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/window_opener.h"
#include "shell/menu_dispatch.h"
#include "shell/ui/tf_kelm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace tarvo::shell {

namespace {

TfrmTarvoWeb::Opener &opener()
{
    static TfrmTarvoWeb::Opener open = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}

void setPageCaptions(TF_kelm *main, bool accelerators)
{
    if (!main || !main->menuPages())
        return;
    static const char *const names[] = {"Clássico", "Aprimorado", "Rápido"};
    QTabWidget *pages = main->menuPages();
    for (int i = 0; i < 3 && i < pages->count(); ++i)
        pages->setTabText(i, (accelerators ? QStringLiteral("&") : QString()) +
                                 QString::fromUtf8(names[i]));
}

} // namespace

TfrmTarvoWeb *TfrmTarvoWeb::instance()
{
    return ui::instanciaUnica<TfrmTarvoWeb>(QStringLiteral("TfrmTarvoWeb"));
}

QString TfrmTarvoWeb::Caption()
{
    return QStringLiteral(":: Tarvo - WEB ::");
}

void TfrmTarvoWeb::SetOpener(Opener open)
{
    opener() = open ? std::move(open)
                    : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
}

TfrmTarvoWeb *TfrmTarvoWeb::Abre(TF_kelm &main, const QString &address)
{
    TfrmTarvoWeb *form = instance();
    if (!form || form->main_ != &main) {
        form = new TfrmTarvoWeb(main);
        ui::registraInstanciaUnica(QStringLiteral("TfrmTarvoWeb"), form);
    }
    form->SetEndereco(address);
    form->show();
    form->raise();
    form->AbrePagina();
    return form;
}

TfrmTarvoWeb::TfrmTarvoWeb(TF_kelm &main) : QWidget(nullptr), main_(&main)
{
    setObjectName(QStringLiteral("frmTarvoWeb"));
    setWindowTitle(Caption());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bars = new QHBoxLayout;
    auto *tools = new QToolBar(this);
    tlbExpandirTela1_ = new QToolButton(tools);
    tlbExpandirTela1_->setObjectName(QStringLiteral("tlbExpandirTela1"));
    tlbExpandirTela1_->setText(QStringLiteral("Tela cheia"));
    tools->addWidget(tlbExpandirTela1_);
    auto *closing = new QToolBar(this);
    actFechar_ = new QAction(QStringLiteral("Fechar"), this);
    actFechar_->setObjectName(QStringLiteral("actFechar"));
    btnFechar_ = new QToolButton(closing);
    btnFechar_->setDefaultAction(actFechar_);
    closing->addWidget(btnFechar_);
    bars->addWidget(tools);
    bars->addStretch();
    bars->addWidget(closing);
    layout->addLayout(bars);

    lblEndereco_ = new QLabel(this);
    lblEndereco_->setObjectName(QStringLiteral("lblEndereco"));
    lblEndereco_->setAlignment(Qt::AlignCenter);
    lblEndereco_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblEndereco_, 1);
    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    layout->addWidget(bevel);

    connect(tlbExpandirTela1_, &QToolButton::clicked, this, &TfrmTarvoWeb::tlbExpandirTela1Click);
    connect(actFechar_, &QAction::triggered, this, &TfrmTarvoWeb::actFecharExecute);
    // A free window outlives nothing: it goes with the main window.
    connect(&main, &QObject::destroyed, this, [this] {
        main_ = nullptr;
        deleteLater();
    });
    embed();
}

TfrmTarvoWeb::~TfrmTarvoWeb()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    if (isVisible())
        setPageCaptions(main_, true);
}

void TfrmTarvoWeb::SetEndereco(const QString &address)
{
    endereco_ = address;
    lblEndereco_->setText(address);
}

void TfrmTarvoWeb::embed()
{
    QWidget *area = main_->centralWidget() ? main_->centralWidget() : main_;
    setParent(area, Qt::Widget);
    area->installEventFilter(this);
    fitParent();
}

void TfrmTarvoWeb::fitParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool TfrmTarvoWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget())
        fitParent();
    return QWidget::eventFilter(watched, event);
}

void TfrmTarvoWeb::AbrePagina()
{
    const QUrl url(endereco_);
    if (!EnderecoPermitido(url)) {
        MensagemSistema(QStringLiteral("Endereço recusado: somente endereços http ou https "
                                       "podem ser abertos."),
                        QStringLiteral("E"));
        return;
    }
    opener()(url);
}

void TfrmTarvoWeb::redimensionaJanela(QWidget *window, TF_kelm *main, QToolButton *button)
{
    try {
        auto *form = qobject_cast<TfrmTarvoWeb *>(window);
        if (!form || !main || !button)
            throw std::runtime_error("janela inválida");
        const bool wasVisible = form->isVisible();
        if (form->parentWidget()) {
            button->setText(QStringLiteral("Diminuir"));
            form->parentWidget()->removeEventFilter(form);
            form->setParent(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
            form->resize(main->size());
        } else {
            button->setText(QStringLiteral("Tela cheia"));
            form->embed();
        }
        if (wasVisible)
            form->show();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível redimensionar a janela. Msg. original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

void TfrmTarvoWeb::tlbExpandirTela1Click()
{
    redimensionaJanela(this, main_, tlbExpandirTela1_);
}

void TfrmTarvoWeb::actFecharExecute()
{
    close();
}

void TfrmTarvoWeb::showEvent(QShowEvent *event)
{
    tlbExpandirTela1_->setText(parentWidget() ? QStringLiteral("Tela cheia")
                                              : QStringLiteral("Diminuir"));
    setPageCaptions(main_, false);
    QWidget::showEvent(event);
}

void TfrmTarvoWeb::closeEvent(QCloseEvent *event)
{
    setPageCaptions(main_, true);
    QWidget::closeEvent(event);
}

} // namespace tarvo::shell
