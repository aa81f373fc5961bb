#pragma once

// Band reports: a definition (page setup, bands of element templates, one grouping) filled
// from data rows pushed by the report's function, then laid out into pages.
//
//   BandReport r(PageSetup::a4());
//   r.detail().height(5).field(0, 0, 80, u"NOME"_s).field(90, 0, 30, u"VALOR"_s, u"#,##0.00"_s,
//   Align::Right); r.setGroup(u"FORNECEDOR"_s); ReportRun run(r);  run.addRow(values)...;  Document
//   d = run.finish();

#include "framework/report/canvas.h"
#include "framework/report/page_model.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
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
};

// One element of a band, positioned in mm from the band's top-left corner (inside the margins).
// Texts show `pattern` with "%1" replaced by the value (formatted by `mask` when numeric) and,
// for page numbers, "%2" by the total page count.
struct BandItem {
    Element element;
    TextSource source = TextSource::Literal;
    QString field;
    QString mask;
    QString pattern = QStringLiteral("%1");
    bool alternateRows = false; // shaded rows: only on every second detail row
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band {
public:
    explicit Band(BandKind kind = BandKind::Detail) : kind_(kind) {}

    BandKind kind() const { return kind_; }
    double heightMm() const { return height_; }
    bool isEmpty() const { return height_ <= 0.0 && items_.empty(); }
    const std::vector<BandItem> &elements() const { return items_; }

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
    Band &image(double xMm, double yMm, double widthMm, double heightMm, const QImage &image);
    Band &add(BandItem item);

private:
    BandKind kind_;
    double height_ = 0.0;
    std::vector<BandItem> items_;
};

struct Grouping {
    QString keyField;
    bool keepTogether = false; // start the group on a new page when it would split and fits on one
    bool newPagePerGroup = false;
};

class BandReport {
public:
    explicit BandReport(PageSetup setup = PageSetup::a4()) : setup_(setup) {}

    const PageSetup &setup() const { return setup_; }
    Band &title() { return title_; }
    Band &pageHeader() { return pageHeader_; }
    Band &groupHeader() { return groupHeader_; }
    Band &detail() { return detail_; }
    Band &groupFooter() { return groupFooter_; }
    Band &summary() { return summary_; }
    Band &pageFooter() { return pageFooter_; }
    Grouping &setGroup(const QString &keyField);
    const std::optional<Grouping> &grouping() const { return grouping_; }

    const Band &title() const { return title_; }
    const Band &pageHeader() const { return pageHeader_; }
    const Band &groupHeader() const { return groupHeader_; }
    const Band &detail() const { return detail_; }
    const Band &groupFooter() const { return groupFooter_; }
    const Band &summary() const { return summary_; }
    const Band &pageFooter() const { return pageFooter_; }

private:
    PageSetup setup_;
    Band title_{BandKind::Title};
    Band pageHeader_{BandKind::PageHeader};
    Band groupHeader_{BandKind::GroupHeader};
    Band detail_{BandKind::Detail};
    Band groupFooter_{BandKind::GroupFooter};
    Band summary_{BandKind::Summary};
    Band pageFooter_{BandKind::PageFooter};
    std::optional<Grouping> grouping_;
};

// Lays a report out as its rows arrive. Rows of one group are held until the key changes so
// that keep-together knows the group's height.
class ReportRun {
public:
    explicit ReportRun(const BandReport &report);

    void addRow(const Row &row);
    Document finish();

private:
    void flushGroup();
    void emitGroup(const std::vector<Row> &rows);
    void ensureRoom(double heightMm);
    void startPage();
    void endPage();
    void place(const Band &band, const Row *row);
    void emitBand(const Band &band, const Row *row);
    QString textOf(const BandItem &item, const Row *row, BandKind kind) const;
    double bodyBottom() const;
    double bodyHeight() const;

    const BandReport &report_;
    Canvas canvas_;
    double y_ = 0.0;
    bool pageOpen_ = false;
    bool bodyUsed_ = false;
    bool groupEmitted_ = false;
    QStringList sumFields_;
    int detailCount_ = 0;
    QHash<QString, double> groupSums_;
    QHash<QString, double> reportSums_;
    std::vector<Row> groupRows_;
    QVariant groupKey_;
    bool finished_ = false;
    struct PageCountText {
        int page;
        std::size_t index;
        QString text; // "%2" still to replace
    };
    std::vector<PageCountText> pageCountTexts_;
};

} // namespace tarvo::report
