/*
 * Erases a reading that lingers in the box and refuses events that could paste into it.
 * eventFilter sees the box's events first: a key press arms contador_ and the timer, a refused
 * event is swallowed by returning true, and the others go on to the box. The timer calls tique
 * through aoTique, which counts contador_ down and finally clears the box.
 */
#include "framework/ui/scanner_input_guard.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace tarvo::ui {

namespace {

class TemporizadorQtImpl final : public Temporizador {
public:
    explicit TemporizadorQtImpl(QObject *parent) : timer_(new QTimer(parent))
    {
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
            if (aoTique)
                aoTique();
        });
    }
    // QTimer with an interval of 0 fires on every pass of the event loop, so the interval is kept
    // at 1 ms or more.
    void inicia(int intervaloMs) override { timer_->start(std::max(1, intervaloMs)); }
    void para() override { timer_->stop(); }
    bool ativo() const override { return timer_->isActive(); }

private:
    QTimer *timer_;
};

bool ehColagem(const QKeyEvent *k)
{
    return k->matches(QKeySequence::Paste) ||
           (k->key() == Qt::Key_Insert && (k->modifiers() & Qt::ShiftModifier));
}

} // namespace

std::unique_ptr<Temporizador> TemporizadorQt(QObject *parent)
{
    return std::make_unique<TemporizadorQtImpl>(parent);
}

GuardaLeitorCodigoBarras::GuardaLeitorCodigoBarras(QLineEdit *caixa, int intervaloMs,
                                                   std::unique_ptr<Temporizador> temporizador)
    : QObject(caixa), caixa_(caixa), intervalo_(intervaloMs),
      temporizador_(temporizador ? std::move(temporizador) : TemporizadorQt(this))
{
    temporizador_->aoTique = [this] { tique(); };
    caixa_->installEventFilter(this);
    caixa_->setContextMenuPolicy(Qt::NoContextMenu);
    caixa_->setAcceptDrops(false);
}

GuardaLeitorCodigoBarras::~GuardaLeitorCodigoBarras()
{
    // The QTimer is a child of this guard and outlives temporizador_, whose address its timeout
    // lambda holds, so it must be stopped here. The box is left alone because it is the parent and
    // may itself be in destruction.
    temporizador_->para();
    temporizador_->aoTique = nullptr;
}

void GuardaLeitorCodigoBarras::tique()
{
    // After a key sets 1, the first tick leaves 0, the second -1, and the third finds -1 and
    // clears the box.
    if (contador_ < 0) {
        temporizador_->para();
        caixa_->clear();
        return;
    }
    --contador_;
}

bool GuardaLeitorCodigoBarras::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != caixa_ || !ativo_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (ehColagem(k))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
            temporizador_->para();
            break;
        }
        contador_ = 1;
        temporizador_->inicia(intervalo_);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            // Only the press empties the clipboard; the release is just swallowed.
            if (event->type() == QEvent::MouseButtonPress)
                QGuiApplication::clipboard()->clear();
            return true;
        }
        if (m->button() == Qt::MiddleButton)
            return true;
        break;
    }
    case QEvent::Drop:
    case QEvent::DragEnter:
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvo::ui
