#include "framework/report/band_report.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"

#include <QDate>
#include <QDateTime>

#include <utility>

namespace tarvo::report {

Band &Band::height(double mm)
{
    height_ = mm;
    return *this;
}

Band &Band::add(BandItem item)
{
    items_.push_back(std::move(item));
    return *this;
}

namespace {

BandItem textItem(double x, double y, double w, const Font &font, Align align)
{
    BandItem s;
    s.element.kind = ElementKind::Text;
    s.element.xMm = x;
    s.element.yMm = y;
    s.element.widthMm = w;
    s.element.heightMm = font.pointSize * 0.3528 * 1.25;
    s.element.font = font;
    s.element.align = align;
    return s;
}

BandItem shapeItem(ElementKind kind, double x, double y, double w, double h)
{
    BandItem s;
    s.element.kind = kind;
    s.element.xMm = x;
    s.element.yMm = y;
    s.element.widthMm = w;
    s.element.heightMm = h;
    return s;
}

} // namespace

Band &Band::text(double xMm, double yMm, const QString &text, const Font &font, Align align,
                 double widthMm)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, align);
    s.pattern = text;
    return add(std::move(s));
}

Band &Band::field(double xMm, double yMm, double widthMm, const QString &field, const QString &mask,
                  Align align, const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, align);
    s.source = TextSource::Field;
    s.field = field;
    s.mask = mask;
    return add(std::move(s));
}

Band &Band::sum(double xMm, double yMm, double widthMm, const QString &field, const QString &mask,
                const Font &font, TextSource source)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, Align::Right);
    s.source = source;
    s.field = field;
    s.mask = mask;
    return add(std::move(s));
}

Band &Band::pageNumber(double xMm, double yMm, double widthMm, const QString &pattern, Align align,
                       const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, align);
    s.source =
        pattern.contains(QLatin1String("%2")) ? TextSource::PageCount : TextSource::PageNumber;
    s.pattern = pattern;
    return add(std::move(s));
}

Band &Band::line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double penMm)
{
    BandItem s = shapeItem(ElementKind::Line, x1Mm, y1Mm, x2Mm - x1Mm, y2Mm - y1Mm);
    s.element.penMm = penMm;
    return add(std::move(s));
}

Band &Band::box(double xMm, double yMm, double widthMm, double heightMm, double penMm)
{
    BandItem s = shapeItem(ElementKind::Box, xMm, yMm, widthMm, heightMm);
    s.element.penMm = penMm;
    return add(std::move(s));
}

Band &Band::shade(double xMm, double yMm, double widthMm, double heightMm, bool alternateRows,
                  const QColor &fill)
{
    BandItem s = shapeItem(ElementKind::Shade, xMm, yMm, widthMm, heightMm);
    s.element.fill = fill;
    s.alternateRows = alternateRows;
    return add(std::move(s));
}

Band &Band::image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image)
{
    BandItem s = shapeItem(ElementKind::Image, xMm, yMm, widthMm, heightMm);
    s.element.image = image;
    return add(std::move(s));
}

Grouping &BandReport::setGroup(const QString &keyField)
{
    grouping_ = Grouping{keyField};
    return *grouping_;
}

// ---------------------------------------------------------------------------------------------

ReportRun::ReportRun(const BandReport &report) : report_(report), canvas_(report.setup())
{
    for (const Band *band :
         {&report.title(), &report.pageHeader(), &report.groupHeader(), &report.detail(),
          &report.groupFooter(), &report.summary(), &report.pageFooter()}) {
        for (const BandItem &s : band->elements()) {
            if ((s.source == TextSource::Sum || s.source == TextSource::ReportSum) &&
                !sumFields_.contains(s.field))
                sumFields_.append(s.field);
        }
    }
}

double ReportRun::bodyBottom() const
{
    const PageSetup &p = report_.setup();
    return p.heightMm - p.bottomMm - report_.pageFooter().heightMm();
}

double ReportRun::bodyHeight() const
{
    return bodyBottom() - report_.setup().topMm - report_.pageHeader().heightMm();
}

void ReportRun::startPage()
{
    canvas_.newPage();
    pageOpen_ = true;
    bodyUsed_ = false;
    y_ = report_.setup().topMm;
    emitBand(report_.pageHeader(), groupRows_.empty() ? nullptr : &groupRows_.front());
    if (canvas_.pageNumber() == 1)
        emitBand(report_.title(), nullptr);
}

void ReportRun::endPage()
{
    if (!pageOpen_)
        return;
    y_ = bodyBottom();
    emitBand(report_.pageFooter(), nullptr);
    pageOpen_ = false;
}

void ReportRun::ensureRoom(double heightMm)
{
    if (!pageOpen_)
        startPage();
    if (bodyUsed_ && y_ + heightMm > bodyBottom() + 1e-9) {
        endPage();
        startPage();
    }
}

void ReportRun::place(const Band &band, const Row *row)
{
    if (band.isEmpty())
        return;
    ensureRoom(band.heightMm());
    emitBand(band, row);
    bodyUsed_ = true;
}

QString ReportRun::textOf(const BandItem &item, const Row *row, BandKind kind) const
{
    auto number = [&item](double v) {
        return item.mask.isEmpty() ? floatToText(v) : formatFloat(item.mask, v);
    };
    QString value;
    switch (item.source) {
    case TextSource::Literal:
        return item.pattern;
    case TextSource::Field: {
        const QVariant v = row ? row->value(item.field) : QVariant();
        const auto type = v.typeId();
        if (type == QMetaType::QDate)
            value = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (type == QMetaType::QDateTime)
            value = v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        else if (!item.mask.isEmpty() && v.isValid() && v.canConvert<double>() &&
                 type != QMetaType::QString)
            value = number(v.toDouble());
        else
            value = v.toString();
        break;
    }
    case TextSource::Sum: {
        const bool inGroup =
            report_.grouping() && (kind == BandKind::GroupHeader || kind == BandKind::Detail ||
                                   kind == BandKind::GroupFooter);
        value = number((inGroup ? groupSums_ : reportSums_).value(item.field));
        break;
    }
    case TextSource::ReportSum:
        value = number(reportSums_.value(item.field));
        break;
    case TextSource::PageNumber:
    case TextSource::PageCount:
        value = QString::number(canvas_.pageNumber());
        break;
    }
    QString text = item.pattern;
    return text.replace(QLatin1String("%1"), value);
}

void ReportRun::emitBand(const Band &band, const Row *row)
{
    const double left = report_.setup().leftMm;
    for (const BandItem &item : band.elements()) {
        if (item.alternateRows && detailCount_ % 2 == 1)
            continue;
        Element e = item.element;
        e.xMm += left;
        e.yMm += y_;
        if (e.kind == ElementKind::Text)
            e.text = textOf(item, row, band.kind());
        canvas_.add(std::move(e));
        if (item.source == TextSource::PageCount) {
            const auto &elements = canvas_.document().pages.back().elements;
            pageCountTexts_.push_back(
                {canvas_.pageNumber(), elements.size() - 1, elements.back().text});
        }
    }
    y_ += band.heightMm();
}

void ReportRun::addRow(const Row &row)
{
    if (finished_)
        throw Error(QStringLiteral("O relatório já foi concluído."));
    if (!report_.grouping()) {
        groupRows_ = {row};
        emitGroup(groupRows_);
        return;
    }
    const QVariant key = row.value(report_.grouping()->keyField);
    if (!groupRows_.empty() && key != groupKey_)
        flushGroup();
    groupKey_ = key;
    groupRows_.push_back(row);
}

void ReportRun::flushGroup()
{
    if (groupRows_.empty())
        return;
    emitGroup(groupRows_);
    groupRows_.clear();
    groupEmitted_ = true;
}

void ReportRun::emitGroup(const std::vector<Row> &rows)
{
    const auto &grouping = report_.grouping();
    if (grouping) {
        const double gh = report_.groupHeader().heightMm();
        const double whole = gh + report_.detail().heightMm() * static_cast<double>(rows.size()) +
                             report_.groupFooter().heightMm();
        if (grouping->newPagePerGroup && groupEmitted_) {
            endPage();
            startPage();
        } else if (grouping->keepTogether && pageOpen_ && bodyUsed_ &&
                   y_ + whole > bodyBottom() + 1e-9 && whole <= bodyHeight()) {
            endPage();
            startPage();
        }
        groupSums_.clear();
        // A group header never ends a page alone: it goes with its first row.
        ensureRoom(gh + report_.detail().heightMm());
        place(report_.groupHeader(), &rows.front());
    }
    for (const Row &row : rows) {
        for (const QString &f : std::as_const(sumFields_)) {
            const double v = row.value(f).toDouble();
            groupSums_[f] += v;
            reportSums_[f] += v;
        }
        place(report_.detail(), &row);
        ++detailCount_;
    }
    if (grouping)
        place(report_.groupFooter(), &rows.back());
}

Document ReportRun::finish()
{
    if (finished_)
        throw Error(QStringLiteral("O relatório já foi concluído."));
    if (report_.grouping())
        flushGroup();
    groupRows_.clear();
    if (!pageOpen_)
        startPage();
    place(report_.summary(), nullptr);
    endPage();
    finished_ = true;

    Document doc = canvas_.takeDocument();
    const QString total = QString::number(doc.pages.size());
    for (PageCountText &t : pageCountTexts_)
        doc.pages[static_cast<std::size_t>(t.page - 1)].elements[t.index].text =
            t.text.replace(QLatin1String("%2"), total);
    return doc;
}

} // namespace tarvo::report
