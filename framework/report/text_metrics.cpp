#include "framework/report/text_metrics.h"

#include "framework/report/page_painter.h"

#include <QFontMetricsF>
#include <QImage>

namespace tarvo::report {

namespace {

constexpr double kDpi = 300.0;

// Metrics for the PDF's resolution, whatever the screen's.
QFontMetricsF metricsOf(const Font &font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return QFontMetricsF(toQFont(font), &device);
}

double toMm(double units)
{
    return units * 25.4 / kDpi;
}

void wrapParagraph(const QString &paragraph, const QFontMetricsF &fm, double width,
                   QStringList &lines)
{
    QString current;
    auto fits = [&](const QString &s) { return fm.horizontalAdvance(s) <= width; };
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (QString word : words) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fits(joined)) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current.clear();
        // A word longer than the line is cut where it stops fitting.
        while (!word.isEmpty() && !fits(word)) {
            qsizetype n = 1;
            while (n < word.size() && fits(word.left(n + 1)))
                ++n;
            lines.append(word.left(n));
            word = word.mid(n);
        }
        current = word;
    }
    lines.append(current);
}

} // namespace

double textWidthMm(const QString &text, const Font &font)
{
    return toMm(metricsOf(font).horizontalAdvance(text));
}

double ascentMm(const Font &font)
{
    return toMm(metricsOf(font).ascent());
}

double descentMm(const Font &font)
{
    return toMm(metricsOf(font).descent());
}

QStringList wrapText(const QString &text, const Font &font, double widthMm)
{
    const QFontMetricsF fm = metricsOf(font);
    const double width = widthMm * kDpi / 25.4;
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragraph : normalised.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, fm, width, lines);
    return lines;
}

} // namespace tarvo::report
