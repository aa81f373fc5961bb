#include "framework/ui/frm_ry_process_loader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace tarvo::ui {

namespace {

constexpr int clientWidth = 439;
constexpr int clientHeight = 72;
const QRect messageRect(7, 8, 425, 30);

QPointer<TfrmRyProcessLoader> theWindow;

void destroyTheWindow() { delete theWindow.data(); }

class WaitWindowPresenter final : public ProcessLoaderPresenter {
public:
    void showLoader(const QString &message, int maximum) override
    {
        TfrmRyProcessLoader::instance()->showLoader(message, maximum);
    }
    void setLoaderCaption(const QString &caption) override
    {
        TfrmRyProcessLoader::instance()->setLoaderCaption(caption);
    }
    void stepProgress(int steps) override
    {
        if (TfrmRyProcessLoader::exists())
            TfrmRyProcessLoader::instance()->stepProgress(steps);
    }
    void hideLoader() override
    {
        if (TfrmRyProcessLoader::exists())
            TfrmRyProcessLoader::instance()->hideLoader();
    }
};

} // namespace

TfrmRyProcessLoader::TfrmRyProcessLoader(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblMessage_(new QLabel(this)), pbProgress_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmRyProcessLoader"));
    setWindowTitle(QStringLiteral("Aguarde, processando..."));
    setFixedSize(clientWidth, clientHeight);

    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setGeometry(messageRect);
    lblMessage_->setAlignment(Qt::AlignCenter);
    lblMessage_->setWordWrap(true);
    lblMessage_->setText(QStringLiteral("Processando..."));

    pbProgress_->setObjectName(QStringLiteral("pbProgress"));
    pbProgress_->setGeometry(7, 44, 425, 17);

    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

TfrmRyProcessLoader *TfrmRyProcessLoader::instance()
{
    if (!theWindow) {
        static bool cleanupAdded = false;
        theWindow = new TfrmRyProcessLoader;
        if (!cleanupAdded) {
            // Widgets must go before the application object; post routines run first in its
            // destructor.
            qAddPostRoutine(destroyTheWindow);
            cleanupAdded = true;
        }
        QCoreApplication::processEvents();
    }
    return theWindow;
}

bool TfrmRyProcessLoader::exists() { return !theWindow.isNull(); }

void TfrmRyProcessLoader::showLoader(const QString &message, int maximum)
{
    lblMessage_->setText(message);
    pbProgress_->setVisible(maximum > 0);
    pbProgress_->setRange(0, std::max(0, maximum));
    pbProgress_->setValue(0);
    layoutMessage();
    show();
    QCoreApplication::processEvents();
}

void TfrmRyProcessLoader::setLoaderCaption(const QString &caption)
{
    setWindowTitle(caption);
    QCoreApplication::processEvents();
}

void TfrmRyProcessLoader::stepProgress(int steps)
{
    // QProgressBar ignores values outside its range, so the position is clamped here.
    const int current = std::max(pbProgress_->value(), pbProgress_->minimum());
    pbProgress_->setValue(
        std::clamp(current + steps, pbProgress_->minimum(), pbProgress_->maximum()));
    QCoreApplication::processEvents();
}

void TfrmRyProcessLoader::hideLoader()
{
    mayClose_ = true;
    try {
        hide();
    } catch (...) {
        // hiding the wait window never stops the caller
    }
}

void TfrmRyProcessLoader::showEvent(QShowEvent *event)
{
    mayClose_ = false;
    layoutMessage();
    QWidget::showEvent(event);
}

void TfrmRyProcessLoader::closeEvent(QCloseEvent *event)
{
    if (mayClose_)
        event->accept();
    else
        event->ignore();
}

void TfrmRyProcessLoader::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !mayClose_)
        QTimer::singleShot(0, this, &TfrmRyProcessLoader::takeFocusBack);
}

void TfrmRyProcessLoader::takeFocusBack()
{
    // A modal box (a question asked while waiting) keeps the focus it needs.
    if (mayClose_ || !isVisible() || QApplication::activeModalWidget())
        return;
    raise();
    activateWindow();
}

void TfrmRyProcessLoader::layoutMessage()
{
    lblMessage_->setGeometry(messageRect);
    if (pbProgress_->isHidden())
        lblMessage_->move((width() - messageRect.width()) / 2,
                          (height() - messageRect.height()) / 2);
}

void installProcessLoaderWindow()
{
    static WaitWindowPresenter presenter;
    installProcessLoaderPresenter(&presenter);
}

} // namespace tarvo::ui
