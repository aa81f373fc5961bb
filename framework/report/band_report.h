#pragma once

// Band reports: a definition (page setup, bands of element templates, group levels) filled
// from data rows pushed by the report's function, then laid out into pages.
//
//   BandReport r(PageSetup::a4());
//   r.detail().height(5).field(0, 0, 80, u"NOME"_s).field(90, 0, 30, u"VALOR"_s, u"#,##0.00"_s,
//   Align::Right); r.setGroup(u"FORNECEDOR"_s); r.addGroup(u"DATA"_s).header.height(5)...;
//   ReportRun run(r);  run.addRow(values)...;  Document d = run.finish();
//
// Rows arrive sorted by the group keys, outer to inner.

#include "framework/report/canvas.h"
#include "framework/report/page_model.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

namespace tarvo::report {

using Row = QHash<QString, QVariant>;

enum class TextSource {
    Literal,   // the pattern as it is
    Field,     // the row's value
    Sum,       // running sum of a field (group sum in group bands, report sum elsewhere)
    ReportSum, // running sum of a field over the whole report
    PageNumber,
    PageCount, // resolved once the whole report is laid out
    PageSum,   // a page's figure (GroupLevel::pageSumFields), started again on each page
    Computed,  // BandItem::compute over the band's running sums (a group's, or the report's)
    // Over the same rows as Sum (the group's in group bands, the report's elsewhere):
    Count,   // rows whose field is not null
    Average, // the field's sum over that count, 0 without rows
    Last,    // the field's value on the last row so far, 0 without rows
};

// A figure worked out from the running sums where a report needs more than a sum (a ratio of
// two sums, a percentage, a text blank when zero); it returns the text to print.
using ComputedText = std::function<QString(const QHash<QString, double> &sums)>;

// One element of a band, positioned in mm from the band's top-left corner (inside the margins).
// Texts show `pattern` with "%1" replaced by the value (formatted by `mask` when numeric, or
// when the mask is a date pattern for a date) and, for page numbers, "%2" by the total page
// count.
struct BandItem {
    Element element;
    TextSource source = TextSource::Literal;
    QString field;
    QString mask;
    QString pattern = QStringLiteral("%1");
    bool alternateRows = false; // shaded rows: only on every second detail row
    // Shaded runs of rows: the shade follows this field's value, on and off as it changes, so
    // rows of one value (a product) keep one shade. Empty: not used.
    QString shadeFollows;
    // Texts with a width: broken into lines that fit it, the band growing by the extra lines
    // (and continuing on the next page when it no longer fits).
    bool wrap = false;
    // A name the band's print-time hook finds the item by; hidden items are left out.
    QString name;
    bool visible = true;
    // TextSource::Computed: the fields whose running sums it reads, and the figure itself.
    QStringList computeFields;
    ComputedText compute;
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band;
// Runs before a band is laid out for a row, on a copy of the band: it may change the band's
// height and its items' widths, heights, positions and visibility for that row alone. It may
// run more than once per row (the layout weighs a band before it places it).
using BeforePrint = std::function<void(Band &band, const Row &row)>;

class Band {
public:
    explicit Band(BandKind kind = BandKind::Detail) : kind_(kind) {}

    BandKind kind() const { return kind_; }
    double heightMm() const { return height_; }
    bool isEmpty() const { return height_ <= 0.0 && items_.empty(); }
    const std::vector<BandItem> &elements() const { return items_; }
    std::vector<BandItem> &elements() { return items_; }

    Band &height(double mm);
    Band &text(double xMm, double yMm, const QString &text, const Font &font = Font(),
               Align align = Align::Left, double widthMm = 0.0);
    Band &field(double xMm, double yMm, double widthMm, const QString &field,
                const QString &mask = QString(), Align align = Align::Left,
                const Font &font = Font());
    Band &sum(double xMm, double yMm, double widthMm, const QString &field, const QString &mask,
              const Font &font = Font(), TextSource source = TextSource::Sum);
    // "Página %1" or "Página %1 de %2".
    Band &pageNumber(double xMm, double yMm, double widthMm, const QString &pattern,
                     Align align = Align::Right, const Font &font = Font());
    Band &line(double x1Mm, double y1Mm, double x2Mm, double y2Mm, double penMm = 0.2);
    Band &box(double xMm, double yMm, double widthMm, double heightMm, double penMm = 0.2);
    Band &shade(double xMm, double yMm, double widthMm, double heightMm, bool alternateRows = false,
                const QColor &fill = QColor(230, 230, 230));
    // A shade on the first run of rows of one `field` value, off on the next, and so on.
    Band &shadeByField(double xMm, double yMm, double widthMm, double heightMm,
                       const QString &field, const QColor &fill = QColor(230, 230, 230));
    Band &image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image);
    // A field's text wrapped to the width: the band grows to hold all its lines.
    Band &memo(double xMm, double yMm, double widthMm, const QString &field,
               const Font &font = Font());
    // The same for a fixed text (a band without a row, such as the summary).
    Band &textBlock(double xMm, double yMm, double widthMm, const QString &text,
                    const Font &font = Font());
    // Barcodes of fixed data, or of the row's field.
    Band &barcode(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                  const QString &data);
    Band &barcodeField(double xMm, double yMm, double widthMm, double heightMm, BarcodeType type,
                       const QString &field);
    // A count, average or last value of a field (TextSource::Count, Average, Last), right-aligned.
    Band &aggregate(double xMm, double yMm, double widthMm, TextSource source,
                    const QString &field, const QString &mask = QString(),
                    const Font &font = Font());
    // A figure of the running sums of `fields` (TextSource::Computed).
    Band &computed(double xMm, double yMm, double widthMm, const QStringList &fields,
                   ComputedText compute, Align align = Align::Right, const Font &font = Font());
    Band &add(BandItem item);
    // Names the last item added, for the print-time hook.
    Band &named(const QString &name);
    // Turns the last text added 270 degrees (or 90): its width becomes the run of the text
    // down the page, its line height the room it takes across.
    Band &turned(int degrees = 270);
    // The named item, or null.
    BandItem *item(const QString &name);
    const BandItem *item(const QString &name) const;
    // Shows or hides the named item; a missing name throws (a design mistake).
    Band &show(const QString &name, bool visible);
    Band &beforePrint(BeforePrint hook);
    const BeforePrint &beforePrintHook() const { return beforePrint_; }

private:
    BandKind kind_;
    double height_ = 0.0;
    std::vector<BandItem> items_;
    BeforePrint beforePrint_;
};

struct Grouping {
    QString keyField;
    bool keepTogether = false; // start the group on a new page when it would split and fits on one
    bool newPagePerGroup = false;
    // On a page of columns (BandReport::setColumns): the group starts at the top of a new column.
    bool newColumnPerGroup = false;
};

// One group level: its key and the bands around each of its groups. Sums in its bands are
// the group's own, started again at each group.
struct GroupLevel {
    Grouping grouping;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
    // As each of its footers prints, the group's last row's value of these fields is added to
    // the page's figure of the same name (TextSource::PageSum): the figure of a page sums the
    // groups that end on it.
    QStringList pageSumFields;
};

// A second list of rows printed after the report's summary, in the same document (the
// deductions under a commission report's totals): a header over it, a line per row and a
// footer. Sums in its bands are the list's own. A list without rows prints nothing unless
// `printWhenEmpty`.
struct SummaryList {
    Band header{BandKind::GroupHeader};
    Band detail{BandKind::Detail};
    Band footer{BandKind::GroupFooter};
    bool printWhenEmpty = false;
};

class BandReport {
public:
    explicit BandReport(PageSetup setup = PageSetup::a4()) : setup_(setup), groups_(1) {}

    const PageSetup &setup() const { return setup_; }
    Band &title() { return title_; }
    Band &pageHeader() { return pageHeader_; }
    // The page header from page 2 on only (page 1 has the title in its place). Its room is
    // still kept on page 1 when the title is shorter.
    void setPageHeaderFromSecondPage(bool on) { pageHeaderFromSecond_ = on; }
    bool pageHeaderFromSecondPage() const { return pageHeaderFromSecond_; }
    // The page header of the pages begun after the last row (the summary's and the lists'),
    // in place of pageHeader() there; it takes the same room. Empty: pageHeader() throughout.
    Band &pageHeaderAfterRows() { return pageHeaderAfterRows_; }
    const Band &pageHeaderAfterRows() const { return pageHeaderAfterRows_; }
    // The outermost group's bands.
    Band &groupHeader() { return groups_.front().header; }
    Band &detail() { return detail_; }
    Band &groupFooter() { return groups_.front().footer; }
    Band &summary() { return summary_; }
    Band &pageFooter() { return pageFooter_; }
    // The outermost group level.
    Grouping &setGroup(const QString &keyField);
    // A level inside the innermost one so far (the outermost when there is none yet).
    GroupLevel &addGroup(const QString &keyField);
    int groupLevels() const;
    GroupLevel &group(int level) { return groups_.at(static_cast<std::size_t>(level)); }
    const GroupLevel &group(int level) const { return groups_.at(static_cast<std::size_t>(level)); }
    // The outermost grouping, or null for a report without groups.
    const Grouping *grouping() const;
    // Which pages print the page footer (its room is kept on every page): page numbers from 1,
    // and whether it is the report's last page. No rule: every page.
    using PageFooterRule = std::function<bool(int page, bool lastPage)>;
    void setPageFooterRule(PageFooterRule rule) { pageFooterRule_ = std::move(rule); }
    const PageFooterRule &pageFooterRule() const { return pageFooterRule_; }

    const Band &title() const { return title_; }
    const Band &pageHeader() const { return pageHeader_; }
    const Band &groupHeader() const { return groups_.front().header; }
    const Band &detail() const { return detail_; }
    const Band &groupFooter() const { return groups_.front().footer; }
    const Band &summary() const { return summary_; }
    const Band &pageFooter() const { return pageFooter_; }

    // Lists printed after the summary, in the order added (rows by ReportRun::addListRow);
    // `closing` prints after the last of them (a receipt below a list).
    SummaryList &addSummaryList();
    int summaryLists() const { return int(lists_.size()); }
    SummaryList &summaryList(int index) { return lists_.at(static_cast<std::size_t>(index)); }
    const SummaryList &summaryList(int index) const
    {
        return lists_.at(static_cast<std::size_t>(index));
    }
    Band &closing() { return closing_; }
    const Band &closing() const { return closing_; }

    // The report's running sum of `field` (TextSource::ReportSum, and Sum outside groups)
    // starts at `start`: a balance carried from before the report's first row. Group sums,
    // counts and averages do not see it.
    void seedSum(const QString &field, double start);
    double sumSeed(const QString &field) const;

    // The body in `count` columns across the page, `gapMm` apart: bands are laid out from the
    // column's left, a full column (or a group kept together, or one that wants a column of
    // its own) goes on at the top of the next, the last one on a new page. The page header,
    // the title and the page footer span the page.
    void setColumns(int count, double gapMm = 0.0);
    int columns() const { return columns_; }
    double columnWidthMm() const;
    double columnStepMm() const { return columnWidthMm() + columnGap_; }

private:
    PageSetup setup_;
    Band title_{BandKind::Title};
    Band pageHeader_{BandKind::PageHeader};
    Band detail_{BandKind::Detail};
    Band summary_{BandKind::Summary};
    Band pageFooter_{BandKind::PageFooter};
    Band pageHeaderAfterRows_{BandKind::PageHeader};
    // A deque keeps the bands handed out by reference in place as levels are added; the first
    // level exists from the start so its bands can be filled before its key is set.
    std::deque<GroupLevel> groups_;
    std::deque<SummaryList> lists_;
    Band closing_{BandKind::Summary};
    PageFooterRule pageFooterRule_;
    bool pageHeaderFromSecond_ = false;
    int columns_ = 1;
    double columnGap_ = 0.0;
    QHash<QString, double> seeds_;
};

// Lays a report out as its rows arrive. Rows of one outermost group are held until its key
// changes so that keep-together knows each group's height.
class ReportRun {
public:
    explicit ReportRun(const BandReport &report);

    void addRow(const Row &row);
    // A row of the report's summary list `list` (BandReport::addSummaryList), kept until
    // finish() lays the lists out.
    void addListRow(int list, const Row &row);
    Document finish();

private:
    struct LaidElement {
        Element element;   // y from the band's top
        TextSource source; // page numbers are filled in where the element lands
        QString pattern;
    };
    struct LaidBand {
        std::vector<LaidElement> elements;
        double heightMm = 0.0;
    };
    using RowIt = std::vector<Row>::const_iterator;

    void flushGroup();
    void emitLevel(int level, RowIt first, RowIt last);
    // Moves the shaded runs of the band's followed fields on to the row's values.
    void followShades(const Band &band, const Row &row);
    bool needsNewPage(int level, RowIt first, RowIt end) const;
    double levelHeight(int level, RowIt first, RowIt last) const;
    double headersDown(int level, const Row &row) const;
    RowIt runEnd(int level, RowIt first, RowIt last) const;
    void ensureRoom(double heightMm);
    // The body goes on at the top of the next column, or of a new page.
    void breakBody();
    void startPage();
    void endPage(bool lastPage = false);
    const QHash<QString, double> *sumsFor(const Band &band, int level) const;
    LaidBand layOut(const Band &band, const Row *row, const QHash<QString, double> *sums) const;
    LaidBand layOutItems(const Band &band, const Row *row,
                         const QHash<QString, double> *sums) const;
    double heightOf(const Band &band, const Row *row, int level) const;
    void place(const Band &band, const Row *row, int level = -1);
    void emitBand(const Band &band, const Row *row);
    void emitElements(const std::vector<LaidElement> &elements, double shiftMm,
                      bool inColumn = false);
    QString textOf(const BandItem &item, const Row *row, const QHash<QString, double> *sums) const;
    double bodyBottom() const;
    double bodyHeight() const;
    void emitSummaryList(const SummaryList &list, const std::vector<Row> &rows);

    const BandReport &report_;
    const int levels_;
    Canvas canvas_;
    double y_ = 0.0;
    int column_ = 0;
    double bodyTop_ = 0.0; // the page's y where its columns start
    bool pageOpen_ = false;
    bool bodyUsed_ = false;
    QStringList sumFields_;
    int detailCount_ = 0;
    // Per followed field: the last value and how many times it changed.
    QHash<QString, std::pair<QVariant, int>> shadeRuns_;
    std::vector<QHash<QString, double>> levelSums_;
    QHash<QString, double> reportSums_;
    QHash<QString, double> pageSums_;
    // While a summary list is laid out, its own sums.
    const QHash<QString, double> *listSums_ = nullptr;
    std::vector<std::vector<Row>> listRows_;
    std::vector<Row> groupRows_;
    QVariant groupKey_;
    bool finished_ = false;
    bool rowsDone_ = false; // the summary and the lists are being laid out
    struct PageCountText {
        int page;
        std::size_t index;
        QString text; // "%2" still to replace
    };
    std::vector<PageCountText> pageCountTexts_;
};

} // namespace tarvo::report
