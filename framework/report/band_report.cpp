/*
 * Builds reports out of bands of positioned items and turns rows of data into a paged document.
 * The Band builders collect items, BandReport holds the bands, group levels and starting sums, and
 * ReportRun does the printing. Rows enter through addRow, are held until the outermost group ends,
 * and then go through emitLevel, which adds them to the sums before place lays the band out,
 * breaks columns and pages and hands the elements to the canvas. finish must come last: it prints
 * what is pending and fills in the page totals, after which no more rows are taken.
 */
#include "framework/report/band_report.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/text_metrics.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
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

// Names the item added last, so it has to follow that item's builder call directly in the chain.
Band &Band::named(const QString &name)
{
    if (items_.empty())
        throw Error(QStringLiteral("Banda sem elemento para nomear."));
    items_.back().name = name;
    return *this;
}

// Works on the item added last. The box is swapped with the turn: a text 40 mm wide and 5 mm high
// gets a box 5 mm wide and 40 mm high.
Band &Band::turned(int degrees)
{
    if (items_.empty() || items_.back().element.kind != ElementKind::Text)
        throw Error(QStringLiteral("Só um texto pode ser girado."));
    Element &e = items_.back().element;
    std::swap(e.widthMm, e.heightMm);
    e.rotationDeg = degrees;
    return *this;
}

// The first match wins, so of two items sharing a name only the one added earlier can be reached.
BandItem *Band::item(const QString &name)
{
    for (BandItem &i : items_) {
        if (i.name == name)
            return &i;
    }
    return nullptr;
}

const BandItem *Band::item(const QString &name) const
{
    for (const BandItem &i : items_) {
        if (i.name == name)
            return &i;
    }
    return nullptr;
}

// An unknown name is an error rather than ignored, so a mistyped name in a hook shows up at once.
Band &Band::show(const QString &name, bool visible)
{
    BandItem *i = item(name);
    if (!i)
        throw Error(QStringLiteral("Elemento de banda desconhecido: %1.").arg(name));
    i->visible = visible;
    return *this;
}

Band &Band::beforePrint(BeforePrint hook)
{
    beforePrint_ = std::move(hook);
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
    // Points to millimetres (0.3528 mm each) with a quarter more for spacing: 10 pt gives 4.41 mm.
    // layOutItems takes its line spacing from here too, so a change moves the lines of wrapped
    // texts as well.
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

// Right-aligned whatever the source. The source decides which totals textOf reads: the band's own,
// the report's or the page's.
Band &Band::sum(double xMm, double yMm, double widthMm, const QString &field, const QString &mask,
                const Font &font, TextSource source)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, Align::Right);
    s.source = source;
    s.field = field;
    s.mask = mask;
    return add(std::move(s));
}

Band &Band::aggregate(double xMm, double yMm, double widthMm, TextSource source,
                      const QString &field, const QString &mask, const Font &font)
{
    return sum(xMm, yMm, widthMm, field, mask, font, source);
}

Band &Band::computed(double xMm, double yMm, double widthMm, const QStringList &fields,
                     ComputedText compute, Align align, const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, align);
    s.source = TextSource::Computed;
    s.computeFields = fields;
    s.compute = std::move(compute);
    return add(std::move(s));
}

Band &Band::pageNumber(double xMm, double yMm, double widthMm, const QString &pattern, Align align,
                       const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, align);
    // A pattern with "%2" needs the number of pages, which is known only at the end. This source
    // makes emitElements note where the text landed so that finish can complete it.
    s.source =
        pattern.contains(QLatin1String("%2")) ? TextSource::PageCount : TextSource::PageNumber;
    s.pattern = pattern;
    return add(std::move(s));
}

Band &Band::line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double penMm)
{
    // The second point is kept as a distance from the first, so a line running upwards or to the
    // left has a negative height or width.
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

Band &Band::shadeByField(double xMm, double yMm, double widthMm, double heightMm,
                         const QString &field, const QColor &fill)
{
    BandItem s = shapeItem(ElementKind::Shade, xMm, yMm, widthMm, heightMm);
    s.element.fill = fill;
    s.shadeFollows = field;
    return add(std::move(s));
}

Band &Band::image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image)
{
    BandItem s = shapeItem(ElementKind::Image, xMm, yMm, widthMm, heightMm);
    s.element.image = image;
    return add(std::move(s));
}

// The box is one line high. Further lines are added when the band is laid out, and they push down
// what stands below.
Band &Band::memo(double xMm, double yMm, double widthMm, const QString &field, const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, Align::Left);
    s.source = TextSource::Field;
    s.field = field;
    s.wrap = true;
    return add(std::move(s));
}

Band &Band::textBlock(double xMm, double yMm, double widthMm, const QString &text, const Font &font)
{
    BandItem s = textItem(xMm, yMm, widthMm, font, Align::Left);
    s.pattern = text;
    s.wrap = true;
    return add(std::move(s));
}

Band &Band::barcode(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                    const QString &data)
{
    BandItem s = shapeItem(ElementKind::Barcode, xMm, yMm, widthMm, heightMm);
    s.element.barcode = type;
    s.pattern = data;
    return add(std::move(s));
}

Band &Band::barcodeField(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                         const QString &field)
{
    BandItem s = shapeItem(ElementKind::Barcode, xMm, yMm, widthMm, heightMm);
    s.element.barcode = type;
    s.source = TextSource::Field;
    s.field = field;
    return add(std::move(s));
}

// A second seed for the same field replaces the first. Seeds count only in totals of the whole
// report, not in those of a group or list.
void BandReport::seedSum(const QString &field, double start)
{
    seeds_.insert(field, start);
}

double BandReport::sumSeed(const QString &field) const
{
    return seeds_.value(field);
}

void BandReport::setColumns(int count, double gapMm)
{
    // A count below 1 becomes one column and a negative gap becomes none, which keeps
    // columnWidthMm from dividing by zero.
    columns_ = std::max(1, count);
    columnGap_ = std::max(0.0, gapMm);
}

double BandReport::columnWidthMm() const
{
    // The gaps lie only between columns: 190 mm of content in 3 columns with a gap of 5 gives (190
    // - 10) / 3 = 60 mm.
    return (setup_.contentWidthMm() - columnGap_ * (columns_ - 1)) / columns_;
}

// Replaces the grouping of the outermost level only; the header and footer bands already set on
// that level stay.
Grouping &BandReport::setGroup(const QString &keyField)
{
    groups_.front().grouping = Grouping{keyField};
    return groups_.front().grouping;
}

GroupLevel &BandReport::addGroup(const QString &keyField)
{
    // The first level is there from the start with an empty key, so the first call fills it and
    // later calls append levels further inside.
    if (groupLevels() > 0)
        groups_.emplace_back();
    groups_.back().grouping = Grouping{keyField};
    return groups_.back();
}

int BandReport::groupLevels() const
{
    // An empty key on the outermost level means no grouping, even though groups_ holds an entry.
    return groups_.front().grouping.keyField.isEmpty() ? 0 : static_cast<int>(groups_.size());
}

const Grouping *BandReport::grouping() const
{
    return groupLevels() > 0 ? &groups_.front().grouping : nullptr;
}

SummaryList &BandReport::addSummaryList()
{
    return lists_.emplace_back();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Tolerance in millimetres for comparing positions, so that rounding in the added heights does not
// push a band that just fits onto the next page.
constexpr double kEpsilon = 1e-9;

bool isAggregate(TextSource source)
{
    return source == TextSource::Count || source == TextSource::Average ||
           source == TextSource::Last;
}

// The count and last value ride in the sums under keys no column can have.
QString countKey(const QString &field)
{
    return QStringLiteral("\x1f#") + field;
}

QString lastKey(const QString &field)
{
    return QStringLiteral("\x1f=") + field;
}

// A null adds 0 to the sum and becomes the last value 0, but is not counted: 10, null, 20 gives
// sum 30, count 2 and average 15.
void accumulate(QHash<QString, double> &sums, const QString &field, const QVariant &value)
{
    const double v = value.toDouble();
    sums[field] += v;
    sums[lastKey(field)] = v;
    if (!value.isNull())
        sums[countKey(field)] += 1.0;
}

double aggregateOf(const QHash<QString, double> &sums, TextSource source, const QString &field)
{
    const double count = sums.value(countKey(field));
    switch (source) {
    case TextSource::Count:
        return count;
    case TextSource::Average:
        // With no value counted the average is 0 instead of a division by zero.
        return count > 0 ? sums.value(field) / count : 0.0;
    default:
        return sums.value(lastKey(field));
    }
}

} // namespace

ReportRun::ReportRun(const BandReport &report)
    : report_(report), levels_(report.groupLevels()), canvas_(report.setup()),
      levelSums_(static_cast<std::size_t>(levels_)),
      listRows_(static_cast<std::size_t>(report.summaryLists()))
{
    // The fields to add up are gathered once, before the first row, so an item added to a band
    // later is not summed. PageSum items are not gathered, since their totals come from the
    // groups' pageSumFields.
    std::vector<const Band *> bands{&report.title(), &report.pageHeader(), &report.detail(),
                                    &report.summary(), &report.pageFooter()};
    for (int level = 0; level < levels_; ++level) {
        bands.push_back(&report.group(level).header);
        bands.push_back(&report.group(level).footer);
    }
    for (const Band *band : bands) {
        for (const BandItem &s : band->elements()) {
            // A field is listed once however many items use it; listed twice, its values would be
            // added twice for each row.
            if ((s.source == TextSource::Sum || s.source == TextSource::ReportSum ||
                 isAggregate(s.source)) &&
                !sumFields_.contains(s.field))
                sumFields_.append(s.field);
            for (const QString &f : s.computeFields)
                if (!sumFields_.contains(f))
                    sumFields_.append(f);
        }
    }
}

// The lowest point the body may reach: a page of 297 mm with a margin of 10 and a footer of 12
// gives 275. The footer is printed from there down.
double ReportRun::bodyBottom() const
{
    const PageSetup &p = report_.setup();
    return p.heightMm - p.bottomMm - report_.pageFooter().heightMm();
}

// The body of a page that carries the page header but not the title. It answers whether something
// that does not fit here would fit on a fresh page.
double ReportRun::bodyHeight() const
{
    return bodyBottom() - report_.setup().topMm - report_.pageHeader().heightMm();
}

void ReportRun::startPage()
{
    // The new page has to exist first, because the tests below ask the canvas for its number.
    canvas_.newPage();
    pageOpen_ = true;
    bodyUsed_ = false;
    y_ = report_.setup().topMm;
    // The page's sums restart here, after endPage has printed the previous page's footer with
    // them.
    pageSums_.clear();
    const bool depois = rowsDone_ && !report_.pageHeaderAfterRows().isEmpty();
    // The page header prints with the first row of the group being printed. With no rows held, as
    // before the first row or in the summary, it gets none and its fields stay blank.
    if (!(report_.pageHeaderFromSecondPage() && canvas_.pageNumber() == 1))
        emitBand(depois ? report_.pageHeaderAfterRows() : report_.pageHeader(),
                 groupRows_.empty() ? nullptr : &groupRows_.front());
    if (canvas_.pageNumber() == 1)
        emitBand(report_.title(), nullptr);
    column_ = 0;
    // Taken after the headers, so that further columns on this page start below them.
    bodyTop_ = y_;
}

void ReportRun::breakBody()
{
    // The next column on the same page comes first: page header, footer and page sums are left
    // alone, and only the vertical position goes back to the top of the body.
    if (column_ + 1 < report_.columns()) {
        ++column_;
        y_ = bodyTop_;
        bodyUsed_ = false;
        return;
    }
    endPage();
    startPage();
}

void ReportRun::endPage(bool lastPage)
{
    if (!pageOpen_)
        return;
    // The footer goes to its fixed place however full the body is. When the rule suppresses it,
    // its room stays empty, since bodyBottom subtracts it all the same.
    y_ = bodyBottom();
    const BandReport::PageFooterRule &rule = report_.pageFooterRule();
    if (!rule || rule(canvas_.pageNumber(), lastPage))
        emitBand(report_.pageFooter(), nullptr);
    pageOpen_ = false;
}

void ReportRun::ensureRoom(double heightMm)
{
    if (!pageOpen_)
        startPage();
    // With nothing printed in the body yet a break would gain no room and leave a blank page, so
    // the content starts here even if it is too tall.
    if (bodyUsed_ && y_ + heightMm > bodyBottom() + kEpsilon)
        breakBody();
}

// The order of the tests matters. While a summary list prints, its own sums answer for whatever
// band is printed. Then comes the group level asked for, then the innermost group for a detail
// row, and the report's totals for the rest.
const QHash<QString, double> *ReportRun::sumsFor(const Band &band, int level) const
{
    if (listSums_)
        return listSums_;
    if (level >= 0)
        return &levelSums_[static_cast<std::size_t>(level)];
    if (band.kind() == BandKind::Detail && levels_ > 0)
        return &levelSums_.back();
    return &reportSums_;
}

// A field's mask is a date pattern ("dd/MM/yyyy") rather than a number's ("#,##0.00").
static bool dateMask(const QString &mask)
{
    return mask.contains(QLatin1String("yy")) || mask.contains(QLatin1String("dd"));
}

QString ReportRun::textOf(const BandItem &item, const Row *row,
                          const QHash<QString, double> *sums) const
{
    auto number = [&item](double v) {
        return item.mask.isEmpty() ? floatToText(v) : formatFloat(item.mask, v);
    };
    QString value;
    switch (item.source) {
    case TextSource::Literal:
        return item.pattern;
    // Without a row the value is null and prints blank.
    case TextSource::Field: {
        const QVariant v = row ? row->value(item.field) : QVariant();
        const auto type = v.typeId();
        // A null of a numeric column prints blank on both engines (PostgreSQL types it).
        if (v.isNull())
            value = QString();
        else if (type == QMetaType::QDate)
            value = v.toDate().toString(dateMask(item.mask) ? item.mask
                                                            : QStringLiteral("dd/MM/yyyy"));
        else if (type == QMetaType::QDateTime)
            value = v.toDateTime().toString(dateMask(item.mask) ? item.mask
                                                                : QStringLiteral("dd/MM/yyyy hh:mm"));
        else if (type == QMetaType::QString && dateMask(item.mask) &&
                 db::toDateTime(v).isValid())
            // SQLite hands a date back as text where a union or an expression hides the
            // column's type; PostgreSQL types it, and both print it through the mask.
            value = db::toDateTime(v).toString(item.mask);
        else if (!item.mask.isEmpty() && v.isValid() && v.canConvert<double>() &&
                 type != QMetaType::QString)
            value = number(v.toDouble());
        else
            value = v.toString();
        break;
    }
    case TextSource::Sum: {
        const QHash<QString, double> &s = sums ? *sums : reportSums_;
        // The seed belongs to the running total of the whole report, so it is added only when the
        // sums used are the report's. With a seed of 100 and rows adding up to 30, the report
        // shows 130 and a group 30.
        const double seed = &s == &reportSums_ ? report_.sumSeed(item.field) : 0.0;
        value = number(s.value(item.field) + seed);
        break;
    }
    case TextSource::ReportSum:
        value = number(reportSums_.value(item.field) + report_.sumSeed(item.field));
        break;
    case TextSource::PageSum:
        value = number(pageSums_.value(item.field));
        break;
    case TextSource::Computed:
        value = item.compute ? item.compute(sums ? *sums : reportSums_) : QString();
        break;
    case TextSource::Count:
    case TextSource::Average:
    case TextSource::Last:
        value = number(aggregateOf(sums ? *sums : reportSums_, item.source, item.field));
        break;
    case TextSource::PageNumber:
    case TextSource::PageCount:
        // Filled in where the element lands.
        return item.pattern;
    }
    // The value goes in where the pattern has "%1"; a pattern without it prints as it stands.
    QString text = item.pattern;
    return text.replace(QLatin1String("%1"), value);
}

ReportRun::LaidBand ReportRun::layOut(const Band &band, const Row *row,
                                      const QHash<QString, double> *sums) const
{
    if (band.beforePrintHook() && row) {
        // The hook changes a copy, so an item hidden for one row is back for the next. A band
        // printed without a row skips its hook.
        Band forRow = band;
        band.beforePrintHook()(forRow, *row);
        return layOutItems(forRow, row, sums);
    }
    return layOutItems(band, row, sums);
}

ReportRun::LaidBand ReportRun::layOutItems(const Band &band, const Row *row,
                                           const QHash<QString, double> *sums) const
{
    LaidBand out;
    const double left = report_.setup().leftMm;
    // Items in the order they stand from the top, so that what lies below a growing text
    // moves down with it.
    std::vector<const BandItem *> items;
    for (const BandItem &item : band.elements()) {
        // Striped shades appear on detail rows 0, 2, 4 and so on; detailCount_ is raised only
        // after a row is placed.
        if (!item.visible || (item.alternateRows && detailCount_ % 2 == 1))
            continue;
        // shadeRuns_ counts the changes of the field's value: the first run of equal values is
        // shaded, the second is not, the third is again.
        if (!item.shadeFollows.isEmpty() && shadeRuns_.value(item.shadeFollows).second % 2 == 1)
            continue;
        items.push_back(&item);
    }
    // Stable, so items at the same height keep the order in which they were added, such as a shade
    // before the text over it.
    std::stable_sort(items.begin(), items.end(), [](const BandItem *a, const BandItem *b) {
        return a->element.yMm < b->element.yMm;
    });
    struct Grown {
        double bottomMm; // as designed
        double pushMm;   // how far what lies below it moves down
    };
    std::vector<Grown> grown;
    double growth = 0.0;
    for (const BandItem *item : items) {
        Element e = item->element;
        double shift = 0.0;
        // Compares the designed positions and takes the largest push, not the sum, because a push
        // already holds the shift of the text that caused it. A 10 pt memo at 0 wrapped to three
        // lines takes 13.23 mm in a box of 4.41, so an item designed at 5 moves by 8.82 to 13.82.
        for (const Grown &g : grown) {
            if (g.bottomMm <= e.yMm + kEpsilon)
                shift = std::max(shift, g.pushMm);
        }
        e.xMm += left;
        e.yMm += shift;
        if (e.kind == ElementKind::Text || e.kind == ElementKind::Barcode)
            e.text = textOf(*item, row, sums);
        if (!(item->wrap && e.kind == ElementKind::Text && e.widthMm > 0.0)) {
            out.elements.push_back({std::move(e), item->source, item->pattern});
            continue;
        }
        const QStringList lines = wrapText(e.text, e.font, e.widthMm);
        // Lines follow at the font's spacing from the top of the item's box (a memo's box is
        // one line high); what lies below moves down only for lines the box cannot hold.
        const double lineHeight = textItem(0, 0, 0, e.font, Align::Left).element.heightMm;
        // Each line becomes an element of its own, which lets place cut a long memo between two
        // lines at the page end.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Element line = e;
            line.text = lines[i];
            line.yMm = e.yMm + static_cast<double>(i) * lineHeight;
            line.heightMm = lineHeight;
            out.elements.push_back({std::move(line), item->source, item->pattern});
        }
        const double push =
            shift + std::max(0.0, static_cast<double>(lines.size()) * lineHeight - e.heightMm);
        grown.push_back({item->element.yMm + item->element.heightMm, push});
        growth = std::max(growth, push);
    }
    out.heightMm = band.heightMm() + growth;
    return out;
}

// Only a hook or a wrapped text can change the designed height, so other bands are not laid out
// for measuring. The hook therefore runs here and again when the band is printed, and must not
// count on one call per row.
double ReportRun::heightOf(const Band &band, const Row *row, int level) const
{
    if (band.isEmpty())
        return 0.0;
    bool grows = band.beforePrintHook() != nullptr;
    for (const BandItem &item : band.elements())
        grows = grows || item.wrap;
    return grows ? layOut(band, row, sumsFor(band, level)).heightMm : band.heightMm();
}

void ReportRun::emitElements(const std::vector<LaidElement> &elements, double shiftMm,
                             bool inColumn)
{
    // Body bands move to the current column; page headers, the title and footers are printed
    // without this offset.
    const double x = inColumn ? column_ * report_.columnStepMm() : 0.0;
    for (const LaidElement &laid : elements) {
        Element e = laid.element;
        e.yMm += y_ - shiftMm;
        e.xMm += x;
        const bool pageCount = laid.source == TextSource::PageCount;
        // "%1" gets the page number here, because only now is it certain on which page the element
        // lands.
        if (laid.source == TextSource::PageNumber || pageCount) {
            QString text = laid.pattern;
            e.text = text.replace(QLatin1String("%1"), QString::number(canvas_.pageNumber()));
        }
        canvas_.add(std::move(e));
        // The text still holds "%2". Its page and its index among that page's elements are kept so
        // that finish can find it.
        if (pageCount) {
            const auto &added = canvas_.document().pages.back().elements;
            pageCountTexts_.push_back({canvas_.pageNumber(), added.size() - 1, added.back().text});
        }
    }
}

// Prints at the current position without testing for room. startPage and endPage depend on this: a
// band that could break the page here would call them again.
void ReportRun::emitBand(const Band &band, const Row *row)
{
    const LaidBand laid = layOut(band, row, sumsFor(band, -1));
    emitElements(laid.elements, 0.0);
    y_ += laid.heightMm;
}

void ReportRun::place(const Band &band, const Row *row, int level)
{
    if (band.isEmpty())
        return;
    LaidBand laid = layOut(band, row, sumsFor(band, level));
    if (!pageOpen_)
        startPage();
    // Moves on first only if the band fits whole on a fresh page. With 20 mm left, a band of 30
    // moves, while one taller than a full body starts here and is split below.
    if (bodyUsed_ && y_ + laid.heightMm > bodyBottom() + kEpsilon &&
        laid.heightMm <= bodyHeight() + kEpsilon)
        breakBody();
    // What does not fit goes on to the next pages, cut before the first element that would
    // cross the page end (or at the page end when a single element is taller than the page).
    std::vector<LaidElement> rest = std::move(laid.elements);
    double restHeight = laid.heightMm;
    while (y_ + restHeight > bodyBottom() + kEpsilon) {
        const double room = bodyBottom() - y_;
        if (room <= kEpsilon && !bodyUsed_)
            break; // headers leave no body at all: nothing better than to overflow
        // The cut moves up to the top of the highest element that would cross the page end. With
        // 20 mm of room and lines of 4.41, the fifth line would run from 17.64 to 22.05, so the
        // cut falls at 17.64.
        double cut = room;
        for (const LaidElement &e : rest) {
            if (e.element.yMm + e.element.heightMm > room + kEpsilon)
                cut = std::min(cut, e.element.yMm);
        }
        // The topmost element itself does not fit. In a used body it gets another try on a fresh
        // one; in an unused body the cut goes to the page end, the element is placed and
        // overflows. Without this the loop would make no progress.
        if (cut <= kEpsilon) {
            if (bodyUsed_) {
                breakBody();
                continue;
            }
            cut = room;
        }
        std::vector<LaidElement> here;
        std::vector<LaidElement> later;
        for (LaidElement &e : rest) {
            if (e.element.yMm < cut - kEpsilon) {
                here.push_back(std::move(e));
            } else {
                // Positions are relative to the band's top, so the remainder moves up by what was
                // cut: with a cut at 17.64, a line at 22.05 stands at 4.41 on the next page.
                e.element.yMm -= cut;
                later.push_back(std::move(e));
            }
        }
        emitElements(here, 0.0, true);
        bodyUsed_ = true;
        if (later.empty()) {
            // Only the band's blank bottom was left: it ends with the page.
            y_ = bodyBottom();
            return;
        }
        rest = std::move(later);
        restHeight -= cut;
        breakBody();
    }
    emitElements(rest, 0.0, true);
    y_ += restHeight;
    bodyUsed_ = true;
}

void ReportRun::addRow(const Row &row)
{
    if (finished_)
        throw Error(QStringLiteral("O relatório já foi concluído."));
    if (levels_ == 0) {
        // Ungrouped rows print at once. The row is still kept here because startPage reads it for
        // the page header.
        groupRows_ = {row};
        emitLevel(0, groupRows_.cbegin(), groupRows_.cend());
        return;
    }
    // Only the outermost key is watched here; inner groups are split later by runEnd. Rows must
    // arrive ordered by their group keys, since a key that comes back after another one opens a
    // new group.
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
    emitLevel(0, groupRows_.cbegin(), groupRows_.cend());
    // Cleared only after printing: page breaks inside the group still take the first row for their
    // header.
    groupRows_.clear();
}

// Needs at least one row, as it reads the first. Only neighbouring rows count: with keys A, A, B,
// A the run ends at B and the last A is a run of its own.
ReportRun::RowIt ReportRun::runEnd(int level, RowIt first, RowIt last) const
{
    const QString &key = report_.group(level).grouping.keyField;
    const QVariant value = first->value(key);
    RowIt it = first;
    while (it != last && it->value(key) == value)
        ++it;
    return it;
}

// Header bands from `level` inward and the first row: what a group must start with on a page.
double ReportRun::headersDown(int level, const Row &row) const
{
    double height = heightOf(report_.detail(), &row, -1);
    for (int l = level; l < levels_; ++l)
        height += heightOf(report_.group(l).header, &row, l);
    return height;
}

// Adds up what emitLevel would print for these rows, with the same split into runs: header
// measured with the run's first row, footer with its last.
double ReportRun::levelHeight(int level, RowIt first, RowIt last) const
{
    double height = 0.0;
    if (level == levels_) {
        for (RowIt it = first; it != last; ++it)
            height += heightOf(report_.detail(), &*it, -1);
        return height;
    }
    const GroupLevel &g = report_.group(level);
    for (RowIt it = first; it != last;) {
        const RowIt end = runEnd(level, it, last);
        height += heightOf(g.header, &*it, level) + levelHeight(level + 1, it, end) +
                  heightOf(g.footer, &*(end - 1), level);
        it = end;
    }
    return height;
}

// A group starting at `level` starts the groups inside it too: any of them that wants a page
// of its own, or to be kept together and would not fit, moves the whole start to a new page.
bool ReportRun::needsNewPage(int level, RowIt first, RowIt end) const
{
    // On an unused body a move would only leave a blank page or column behind.
    if (!pageOpen_ || !bodyUsed_)
        return false;
    double headers = 0.0;
    RowIt groupEnd = end;
    for (int m = level; m < levels_; ++m) {
        const GroupLevel &g = report_.group(m);
        // Inside, only the first group counts, the one that starts together with the outer header;
        // the later ones are weighed when their turn comes in emitLevel.
        if (m > level)
            groupEnd = runEnd(m, first, groupEnd);
        if (g.grouping.newPagePerGroup || g.grouping.newColumnPerGroup)
            return true;
        const double header = heightOf(g.header, &*first, m);
        if (g.grouping.keepTogether) {
            // The group with the outer headers printed just before it. If the body ends at 275, y_
            // is 240 and this comes to 50, the start moves; a group taller than a whole body
            // stays, since a fresh page would not hold it either.
            const double whole = headers + header + levelHeight(m + 1, first, groupEnd) +
                                 heightOf(g.footer, &*(groupEnd - 1), m);
            if (y_ + whole > bodyBottom() + kEpsilon && whole <= bodyHeight() + kEpsilon)
                return true;
        }
        headers += header;
    }
    return false;
}

// Has to run before the band is placed, as layOutItems reads the counter. A repeated value changes
// nothing, so the call for a group's header and the one for its first row count once.
void ReportRun::followShades(const Band &band, const Row &row)
{
    for (const BandItem &item : band.elements()) {
        if (item.shadeFollows.isEmpty())
            continue;
        const QVariant v = row.value(item.shadeFollows);
        auto run = shadeRuns_.find(item.shadeFollows);
        if (run == shadeRuns_.end())
            shadeRuns_.insert(item.shadeFollows, {v, 0});
        else if (run->first != v)
            *run = {v, run->second + 1};
    }
}

void ReportRun::emitLevel(int level, RowIt first, RowIt last)
{
    if (level == levels_) {
        for (RowIt it = first; it != last; ++it) {
            // Added before the row is placed, so a running total in the detail band includes its
            // own row. The row counts at every open group level as well as in the report's totals.
            for (const QString &f : std::as_const(sumFields_)) {
                const QVariant value = it->value(f);
                for (auto &sums : levelSums_)
                    accumulate(sums, f, value);
                accumulate(reportSums_, f, value);
            }
            followShades(report_.detail(), *it);
            place(report_.detail(), &*it);
            ++detailCount_;
        }
        return;
    }
    const GroupLevel &g = report_.group(level);
    for (RowIt it = first; it != last;) {
        const RowIt end = runEnd(level, it, last);
        // The first group inside a group that has just started was weighed with it.
        if ((level == 0 || it != first) && needsNewPage(level, it, end))
            breakBody();
        // Starts this level's sums anew before the header is placed, so a Sum in the header still
        // shows zero. Inner levels are reset when their own groups start.
        levelSums_[static_cast<std::size_t>(level)].clear();
        // A group header never ends a page alone: it goes with its first row.
        ensureRoom(headersDown(level, *it));
        // A header shaded by a field takes the shade its group's rows will have.
        followShades(g.header, *it);
        place(g.header, &*it, level);
        emitLevel(level + 1, it, end);
        // Comes after the group's rows, when its sums are complete, and shows the fields of the
        // last row.
        place(g.footer, &*(end - 1), level);
        // Adds the last row's value once per group, for values repeated on the group's rows: an
        // order total of 100 on three rows adds 100, not 300. It counts for the page on which the
        // group's footer ended.
        for (const QString &f : g.pageSumFields)
            pageSums_[f] += (end - 1)->value(f).toDouble();
        it = end;
    }
}

Document ReportRun::finish()
{
    if (finished_)
        throw Error(QStringLiteral("O relatório já foi concluído."));
    // The last group is still held, because no further key came to close it.
    if (levels_ > 0)
        flushGroup();
    // From here page headers get no data row, and rowsDone_ lets startPage use the header meant
    // for pages after the rows.
    groupRows_.clear();
    rowsDone_ = true;
    // A report without rows still gets a page, with header, title and summary.
    if (!pageOpen_)
        startPage();
    place(report_.summary(), nullptr);
    for (int i = 0; i < report_.summaryLists(); ++i)
        emitSummaryList(report_.summaryList(i), listRows_[static_cast<std::size_t>(i)]);
    place(report_.closing(), nullptr);
    endPage(true);
    finished_ = true;

    Document doc = canvas_.takeDocument();
    // The number of pages is final only after the last endPage. The noted page numbers count from
    // 1, the vector from 0.
    const QString total = QString::number(doc.pages.size());
    for (PageCountText &t : pageCountTexts_)
        doc.pages[static_cast<std::size_t>(t.page - 1)].elements[t.index].text =
            t.text.replace(QLatin1String("%2"), total);
    return doc;
}

void ReportRun::addListRow(int list, const Row &row)
{
    if (finished_)
        throw Error(QStringLiteral("O relatório já foi concluído."));
    // Rows are only stored here and printed in finish after the summary, so lists can be filled in
    // any order between the calls to addRow.
    listRows_.at(static_cast<std::size_t>(list)).push_back(row);
}

void ReportRun::emitSummaryList(const SummaryList &list, const std::vector<Row> &rows)
{
    if (rows.empty() && !list.printWhenEmpty)
        return;
    // A list has its own set of fields, gathered from its three bands, and does not touch the
    // report's totals.
    QStringList fields;
    for (const Band *band : {&list.header, &list.detail, &list.footer})
        for (const BandItem &item : band->elements()) {
            if ((item.source == TextSource::Sum || isAggregate(item.source)) &&
                !fields.contains(item.field))
                fields.append(item.field);
            for (const QString &f : item.computeFields)
                if (!fields.contains(f))
                    fields.append(f);
        }
    QHash<QString, double> sums;
    // While this is set, sumsFor answers with the list's sums, also for page headers printed by a
    // break within the list. It points to a local variable and must be cleared before the function
    // returns.
    listSums_ = &sums;
    const Row *first = rows.empty() ? nullptr : &rows.front();
    // The header never ends a page alone: it goes with the list's first row.
    ensureRoom(heightOf(list.header, first, -1) +
               (first ? heightOf(list.detail, first, -1) : 0.0));
    place(list.header, first);
    for (const Row &row : rows) {
        // Added before the row is placed, so the detail band can show running totals; the header,
        // placed earlier, sees none of them and the footer sees the full sums.
        for (const QString &f : std::as_const(fields))
            accumulate(sums, f, row.value(f));
        place(list.detail, &row);
    }
    place(list.footer, rows.empty() ? nullptr : &rows.back());
    listSums_ = nullptr;
}

} // namespace tarvo::report
