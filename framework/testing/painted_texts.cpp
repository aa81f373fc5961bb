#include "framework/testing/painted_texts.h"

#include "framework/report/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace tarvo::testing {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

double widthOf(const QString &text, const report::Font &font, TextMeasure measure)
{
    if (measure == TextMeasure::FixedPitch)
        return double(text.size()) * 0.6 * font.pointSize * kMmPerPoint;
    return report::textWidthMm(text, font);
}

double lineHeightOf(const report::Font &font, TextMeasure measure)
{
    if (measure == TextMeasure::FixedPitch)
        return 1.2 * font.pointSize * kMmPerPoint;
    return report::ascentMm(font) + report::descentMm(font);
}

// Where the painter starts the whole text: a box with a width aligns the text in it; without
// one a right-aligned text ends at x, any other starts there.
double paintedStart(const report::Element &e, double width)
{
    if (e.widthMm <= 0.0)
        return e.align == report::Align::Right ? e.xMm - width : e.xMm;
    switch (e.align) {
    case report::Align::Right:
        return e.xMm + e.widthMm - width;
    case report::Align::Center:
        return e.xMm + (e.widthMm - width) / 2;
    case report::Align::Left:
        break;
    }
    return e.xMm;
}

PaintedText boxOf(const report::Element &e, const PaintedTextOptions &options)
{
    const double height = e.heightMm > 0.0 ? e.heightMm : lineHeightOf(e.font, options.measure);
    return {e.xMm, e.xMm + std::max(e.widthMm, 0.0), e.yMm, e.yMm + height, e.text, true};
}

// A blank text paints no ink, but its box still takes room.
bool taken(const report::Element &e, const PaintedTextOptions &options)
{
    return e.kind == report::ElementKind::Text &&
           (options.extent == TextExtent::Box || !e.text.trimmed().isEmpty()) &&
           e.yMm >= options.fromYMm && e.yMm <= options.toYMm && (!options.only || options.only(e));
}

bool onOneLine(const PaintedText &a, const PaintedText &b, const PaintedTextOptions &options)
{
    if (std::abs(a.topMm - b.topMm) <= options.sameLineMm)
        return true;
    if (options.sharedHeight <= 0.0)
        return false;
    const double shared = std::min(a.bottomMm, b.bottomMm) - std::max(a.topMm, b.topMm);
    return shared >= options.sharedHeight * std::min(a.bottomMm - a.topMm, b.bottomMm - b.topMm);
}

QString mm(double value)
{
    return QString::number(value, 'f', 2);
}

QString runOf(const PaintedText &t)
{
    return u'"' + t.text + QStringLiteral("\" ") + mm(t.startMm) + QChar(0x2013) + mm(t.endMm);
}

} // namespace

PaintedText paintedText(const report::Element &e, const PaintedTextOptions &options)
{
    if (options.extent == TextExtent::Box && e.widthMm > 0.0)
        return boxOf(e, options);
    if (e.rotationDeg != 0)
        return boxOf(e, options);
    const double width = widthOf(e.text, e.font, options.measure);
    const double start = paintedStart(e, width);
    const double height = lineHeightOf(e.font, options.measure);
    if (!options.blanksAreRoom)
        return {start, start + width, e.yMm, e.yMm + height, e.text};
    qsizetype leading = 0;
    while (leading < e.text.size() && e.text.at(leading).isSpace())
        ++leading;
    qsizetype inked = e.text.size();
    while (inked > leading && e.text.at(inked - 1).isSpace())
        --inked;
    return {start + widthOf(e.text.left(leading), e.font, options.measure),
            start + widthOf(e.text.left(inked), e.font, options.measure), e.yMm, e.yMm + height,
            e.text};
}

std::vector<PaintedText> paintedTexts(const report::Page &page, const PaintedTextOptions &options)
{
    std::vector<PaintedText> texts;
    for (const report::Element &e : page.elements)
        if (taken(e, options))
            texts.push_back(paintedText(e, options));
    return texts;
}

std::vector<PaintedText> paintedTexts(const std::vector<report::BandItem> &items,
                                      const PaintedTextOptions &options)
{
    std::vector<PaintedText> texts;
    for (const report::BandItem &item : items) {
        report::Element e = item.element;
        if (item.source != report::TextSource::Literal) {
            // The value is not known yet: the room it may fill, named by its field.
            e.text = item.field.isEmpty() ? item.pattern : QStringLiteral("[%1]").arg(item.field);
            if (taken(e, options))
                texts.push_back(boxOf(e, options));
            continue;
        }
        e.text = item.pattern;
        if (taken(e, options))
            texts.push_back(item.wrap ? boxOf(e, options) : paintedText(e, options));
    }
    return texts;
}

QStringList crowdedTexts(const std::vector<PaintedText> &texts, const PaintedTextOptions &options)
{
    QStringList crowded;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const bool iFirst = texts[i].startMm <= texts[j].startMm;
            const PaintedText &a = iFirst ? texts[i] : texts[j];
            const PaintedText &b = iFirst ? texts[j] : texts[i];
            if (!onOneLine(a, b, options))
                continue;
            // Boxes laid edge to edge meet by design; a sum's rounding may leave them a hair over.
            const double gap = b.startMm - a.endMm;
            if (a.box && b.box ? gap >= -1e-9 : gap > options.minGapMm)
                continue;
            crowded << runOf(a) + QStringLiteral(" into ") + runOf(b) + QStringLiteral(" at y ") +
                           mm(a.topMm) + QStringLiteral(" (gap ") + mm(gap) +
                           QStringLiteral(" mm)");
        }
    return crowded;
}

::testing::AssertionResult textsStandClear(const std::vector<PaintedText> &texts,
                                           const PaintedTextOptions &options)
{
    const QStringList crowded = crowdedTexts(texts, options);
    if (crowded.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << crowded.size() << (crowded.size() == 1 ? " pair" : " pairs")
           << " of texts stand closer than " << options.minGapMm << " mm on their line:\n  "
           << crowded.join(QStringLiteral("\n  ")).toStdString();
}

::testing::AssertionResult textsStandClear(const report::Page &page,
                                           const PaintedTextOptions &options)
{
    return textsStandClear(paintedTexts(page, options), options);
}

} // namespace tarvo::testing
