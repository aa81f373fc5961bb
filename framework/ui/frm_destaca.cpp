#include "framework/ui/frm_destaca.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tarvo {

TfrmDestaca::TfrmDestaca(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDestaca"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(alphaBlendValue / 255.0);
}

TfrmDestaca::~TfrmDestaca() = default;

void TfrmDestaca::cobreAreaCliente()
{
    if (const QWidget *owner = parentWidget())
        setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()));
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void TfrmDestaca::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace tarvo
