#include "stock/ui/ry_custom_progress_bar.h"

#include "framework/core/format_float.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tarvo::stock {

TRyCustomProgressBar::TRyCustomProgressBar(QWidget *paintBox)
    : QObject(paintBox), backgroundColor(Qt::white), frameColor(Qt::black),
      firstColor(0x9B, 0xFF, 0x9B), firstTextColor(Qt::black), secondColor(0xFF, 0xFF, 0xA4),
      secondTextColor(Qt::black), paintBox_(paintBox)
{
    if (paintBox_) {
        QFont font = paintBox_->font();
        font.setBold(true);
        paintBox_->setFont(font);
        paintBox_->installEventFilter(this);
    }
}

void TRyCustomProgressBar::SetValues(double first, double second)
{
    first_ = first;
    second_ = second;
    if (paintBox_)
        paintBox_->update();
}

QList<TRyCustomProgressBar::Segment> TRyCustomProgressBar::Layout(int width) const
{
    const QFontMetrics metrics(paintBox_ ? paintBox_->font() : QFont());
    const auto segment = [&](double value, bool labelled, int left) {
        Segment s;
        s.left = left;
        s.width = value > 0 ? int(std::trunc(value * width / 100.0)) : 0;
        if (labelled) {
            s.label = formatFloat(QStringLiteral("0.##"), value) + QLatin1Char('%');
            s.width = std::max(s.width, metrics.horizontalAdvance(s.label) + 6);
        }
        return s;
    };
    // An empty bar still says "0%".
    const Segment firstSegment = segment(first_, first_ > 0 || !(second_ > 0), 0);
    const Segment secondSegment =
        segment(second_, second_ > 0, firstSegment.left + firstSegment.width);
    return {firstSegment, secondSegment};
}

void TRyCustomProgressBar::Paint(QPainter &painter, int width, int height) const
{
    painter.save();
    if (paintBox_)
        painter.setFont(paintBox_->font());
    painter.setPen(backgroundColor);
    painter.setBrush(backgroundColor);
    painter.drawRect(0, 0, width, height);

    const QList<Segment> segments = Layout(width);
    const QColor fills[] = {firstColor, secondColor};
    const QColor texts[] = {firstTextColor, secondTextColor};
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < segments.size(); ++i) {
        const Segment &s = segments.at(i);
        if (s.width <= 0)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fills[i]);
        painter.drawRect(s.left, 0, s.width, height);
        if (!s.label.isEmpty()) {
            painter.setPen(texts[i]);
            const int labelWidth = metrics.horizontalAdvance(s.label) + 6;
            painter.drawText(s.left + 3 + (s.width - labelWidth) / 2, 1 + metrics.ascent(),
                             s.label);
        }
    }

    painter.setPen(frameColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(0, 0, width - 1, 0);
    painter.drawLine(width - 1, 0, width - 1, height - 1);
    painter.drawLine(width - 1, height - 1, 0, height - 1);
    painter.drawLine(0, height - 1, 0, 0);
    painter.restore();
}

bool TRyCustomProgressBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == paintBox_ && event->type() == QEvent::Paint) {
        QPainter painter(paintBox_);
        Paint(painter, paintBox_->width(), paintBox_->height());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvo::stock
