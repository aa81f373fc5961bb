#include "framework/report/band_report.h"
#include "framework/report/barcode_render.h"
#include "framework/report/canvas.h"
#include "framework/report/page_dump.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/golden_file.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

void expectDump(const Document &doc, const QString &name)
{
    tarvo::testing::expectMatchesGolden(dumpPages(doc), QStringLiteral(TARVO_TEST_DATA "/") + name);
}

struct Sale {
    const char16_t *region;
    const char16_t *seller;
    const char16_t *order;
    double value;
};

Row rowOf(const Sale &s)
{
    return {{u"REGIAO"_s, QString::fromUtf16(s.region)},
            {u"VENDEDOR"_s, QString::fromUtf16(s.seller)},
            {u"PEDIDO"_s, QString::fromUtf16(s.order)},
            {u"VALOR"_s, s.value}};
}

// Sales by region, then by seller, on a short page (72 mm of body) so that the second region,
// kept together, starts page 2.
BandReport salesReport()
{
    BandReport r(PageSetup::custom(210, 100).margins(10, 10, 10, 10));
    Font bold;
    bold.bold = true;
    r.pageHeader()
        .height(8)
        .text(0, 0, u"Vendas por região e vendedor"_s, bold)
        .pageNumber(150, 0, 40, u"Página %1 de %2"_s);
    Grouping &region = r.setGroup(u"REGIAO"_s);
    region.keepTogether = true;
    r.groupHeader().height(6).field(0, 1, 100, u"REGIAO"_s, QString(), Align::Left, bold);
    r.groupFooter()
        .height(6)
        .text(90, 1, u"Total da região"_s, bold)
        .sum(150, 1, 40, u"VALOR"_s, u"#,##0.00"_s, bold);
    GroupLevel &seller = r.addGroup(u"VENDEDOR"_s);
    seller.header.height(5).field(5, 0.5, 100, u"VENDEDOR"_s);
    seller.footer.height(5)
        .text(90, 0.5, u"Total do vendedor"_s)
        .sum(150, 0.5, 40, u"VALOR"_s, u"#,##0.00"_s);
    r.detail()
        .height(5)
        .field(10, 0.5, 30, u"PEDIDO"_s)
        .sum(110, 0.5, 30, u"VALOR"_s, u"#,##0.00"_s) // running sum within the seller
        .field(150, 0.5, 40, u"VALOR"_s, u"#,##0.00"_s, Align::Right);
    r.summary()
        .height(6)
        .text(90, 1, u"Total geral"_s, bold)
        .sum(150, 1, 40, u"VALOR"_s, u"#,##0.00"_s, bold);
    return r;
}

const Sale kSales[] = {
    {u"Norte", u"Ana", u"P-1", 10.0},   {u"Norte", u"Ana", u"P-2", 20.0},
    {u"Norte", u"Bruno", u"P-3", 5.5},  {u"Sul", u"Carla", u"P-4", 100.0},
    {u"Sul", u"Carla", u"P-5", 1000.0},
};

QStringList textsOf(const Page &page)
{
    QStringList texts;
    for (const Element &e : page.elements)
        texts.append(e.text);
    return texts;
}

} // namespace

TEST(ReportGroups, TwoLevelsWithTheirOwnHeadersFootersAndSums)
{
    const BandReport r = salesReport();
    ASSERT_EQ(r.groupLevels(), 2);
    ReportRun run(r);
    for (const Sale &s : kSales)
        run.addRow(rowOf(s));
    const Document doc = run.finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    expectDump(doc, u"sales_two_levels.txt"_s);

    // Seller sums start again at each seller, region sums at each region.
    const QStringList first = textsOf(doc.pages[0]);
    EXPECT_TRUE(first.contains(u"30,00"_s));
    EXPECT_TRUE(first.contains(u"35,50"_s));
    EXPECT_FALSE(first.contains(u"Sul"_s)); // kept together on page 2
    const QStringList second = textsOf(doc.pages[1]);
    EXPECT_EQ(second.count(u"1.100,00"_s), 3); // seller, region
    EXPECT_TRUE(second.contains(u"1.135,50"_s));
}

TEST(ReportGroups, InnerGroupKeptTogetherTakesItsOuterHeaderAlong)
{
    BandReport r = salesReport();
    r.group(0).grouping.keepTogether = false;
    r.group(1).grouping.keepTogether = true;
    ReportRun run(r);
    for (const Sale &s : kSales)
        run.addRow(rowOf(s));
    const Document doc = run.finish();
    // Carla's group (20 mm) does not fit the 25 mm left under Sul's header (6 mm): both move.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_FALSE(textsOf(doc.pages[0]).contains(u"Sul"_s));
    EXPECT_EQ(textsOf(doc.pages[1]).mid(2, 2), (QStringList{u"Sul"_s, u"Carla"_s}));
}

TEST(ReportGroups, NewPagePerInnerGroupKeepsTheFirstWithItsOuterHeader)
{
    BandReport r(PageSetup::a4());
    r.setGroup(u"REGIAO"_s);
    r.groupHeader().height(6).field(0, 0, 50, u"REGIAO"_s);
    r.addGroup(u"VENDEDOR"_s).grouping.newPagePerGroup = true;
    r.group(1).header.height(5).field(5, 0, 50, u"VENDEDOR"_s);
    r.detail().height(5).field(10, 0, 30, u"PEDIDO"_s);
    ReportRun run(r);
    for (const Sale &s : kSales)
        run.addRow(rowOf(s));
    const Document doc = run.finish();
    // Ana under Norte; Bruno alone; Sul with Carla: the region's first seller never leaves
    // its region header behind.
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(textsOf(doc.pages[0]), (QStringList{u"Norte"_s, u"Ana"_s, u"P-1"_s, u"P-2"_s}));
    EXPECT_EQ(textsOf(doc.pages[1]), (QStringList{u"Bruno"_s, u"P-3"_s}));
    EXPECT_EQ(textsOf(doc.pages[2]), (QStringList{u"Sul"_s, u"Carla"_s, u"P-4"_s, u"P-5"_s}));
}

TEST(ReportGrowingBands, WrappedMemoGrowsItsBandAndContinuesOnTheNextPage)
{
    // 60 mm of body per page; each memo line is one line of 9 pt.
    BandReport r(PageSetup::custom(120, 80).margins(10, 10, 10, 10));
    r.pageHeader()
        .height(4)
        .text(0, 0, u"Observações dos pedidos"_s)
        .pageNumber(60, 0, 40, u"Página %1"_s);
    r.detail()
        .height(5)
        .field(0, 0.5, 20, u"PEDIDO"_s)
        .memo(25, 0.5, 60, u"OBS"_s)
        .line(0, 5, 100, 5);
    ReportRun run(r);
    run.addRow({{u"PEDIDO"_s, u"P-1"_s}, {u"OBS"_s, u"Entregar pela manhã"_s}});
    run.addRow({{u"PEDIDO"_s, u"P-2"_s},
                {u"OBS"_s, u"Cliente pede que a carga venha paletizada e que o motorista "
                           "ligue antes de sair do depósito.\nNota com CFOP 5.102."_s}});
    // Taller than a whole page: cut between lines and carried over.
    QStringList many;
    for (int i = 1; i <= 18; ++i)
        many.append(u"Linha %1 do pedido grande"_s.arg(i));
    run.addRow({{u"PEDIDO"_s, u"P-3"_s}, {u"OBS"_s, many.join(u'\n')}});
    // Fits on a page, not on what is left of this one: moves whole.
    run.addRow({{u"PEDIDO"_s, u"P-4"_s}, {u"OBS"_s, u"Um\nDois\nTrês\nQuatro"_s}});
    run.addRow({{u"PEDIDO"_s, u"P-5"_s}, {u"OBS"_s, QString()}});
    const Document doc = run.finish();
    expectDump(doc, u"memo_pages.txt"_s);

    // Every line of every memo is there once, each within the page body and its width.
    int found = 0;
    for (const Page &page : doc.pages) {
        for (const Element &e : page.elements) {
            if (e.kind != ElementKind::Text || e.xMm != 35.0)
                continue;
            EXPECT_LE(textWidthMm(e.text, e.font), 60.0) << e.text.toStdString();
            EXPECT_LE(e.yMm + e.heightMm, 70.0 + 1e-6) << e.text.toStdString();
            found += e.text.startsWith(u"Linha "_s) ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 18);
    ASSERT_EQ(doc.pages.size(), 3u);
}

TEST(ReportGrowingBands, WrapBreaksAtWordsAndCutsWordsLongerThanTheLine)
{
    const Font font;
    const QStringList lines = wrapText(u"um dois três\n\nABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, font, 25);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], u"um dois três"_s);
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines.mid(2).join(QString()), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s);
    for (const QString &l : lines)
        EXPECT_LE(textWidthMm(l, font), 25.0) << l.toStdString();
}

TEST(ReportBarcodes, BandAndCanvasPlaceBarcodesOfFieldsAndTexts)
{
    BandReport r(PageSetup::custom(100, 60).margins(5, 5, 5, 5));
    r.detail()
        .height(25)
        .barcodeField(0, 0, 60, 15, BarcodeType::Ean13, u"EAN"_s)
        .barcode(65, 0, 20, 20, BarcodeType::Qr, u"https://exemplo.com.br/p"_s)
        .field(0, 16, 60, u"EAN"_s);
    ReportRun run(r);
    run.addRow({{u"EAN"_s, u"789100010001"_s}});
    run.addRow({{u"EAN"_s, u"7891000100103"_s}});
    const Document doc = run.finish();
    EXPECT_EQ(dumpPages(doc), u"1 5.0 5.0 barcode 789100010001\n"
                              "1 70.0 5.0 barcode https://exemplo.com.br/p\n"
                              "1 5.0 21.0 text 789100010001\n"
                              "1 5.0 30.0 barcode 7891000100103\n"
                              "1 70.0 30.0 barcode https://exemplo.com.br/p\n"
                              "1 5.0 46.0 text 7891000100103\n"_s);
    EXPECT_EQ(doc.pages[0].elements[0].barcode, BarcodeType::Ean13);
    EXPECT_EQ(encodeBarcode(BarcodeType::Ean13, doc.pages[0].elements[0].text).text,
              u"7891000100011"_s);

    Canvas c(PageSetup::custom(100, 50));
    const Element &e = c.barcode(10, 10, 80, 20, BarcodeType::Code128, u"PED-1234"_s);
    EXPECT_EQ(e.kind, ElementKind::Barcode);
    EXPECT_EQ(e.barcode, BarcodeType::Code128);
    EXPECT_EQ(dumpPages(c.document()), u"1 10.0 10.0 barcode PED-1234\n"_s);
}

TEST(ReportCanvas, TextOnBaselineSitsOneAscentAboveTheLine)
{
    Canvas c(PageSetup::custom(100, 50));
    Font font;
    font.pointSize = 12;
    const Element &e = c.textOnBaseline(20, 30, u"TOTAL"_s, font);
    EXPECT_NEAR(e.yMm + ascentMm(font), 30.0, 1e-9);
    EXPECT_NEAR(e.heightMm, ascentMm(font) + descentMm(font), 1e-9);
    EXPECT_GT(ascentMm(font), 3.0); // 12 pt is 4.2 mm; the ascent is most of it
    EXPECT_LT(ascentMm(font), 4.5);
}

// A page's figure sums the closing value of the groups whose footer lands on that page: a
// group that starts on page 1 and ends on page 2 counts on page 2 only.
TEST(BandGroups, APageFigureSumsTheGroupsEndingOnThatPage)
{
    BandReport r(PageSetup::custom(210, 60).margins(10, 10, 10, 10));
    r.pageHeader().height(5).text(0, 0, u"Razonete"_s);
    r.setGroup(u"CLI"_s);
    r.groupHeader().height(5).field(0, 0, 40, u"CLI"_s);
    r.group(0).pageSumFields = {u"SALDO"_s};
    r.groupFooter().height(5).text(0, 0, u"fim"_s);
    r.detail().height(5).field(0, 0, 40, u"SALDO"_s, u"#,##0.00"_s);
    r.pageFooter().height(5).text(100, 0, u"TOTAL :"_s);
    BandItem total;
    total.element.kind = ElementKind::Text;
    total.element.xMm = 130;
    total.element.widthMm = 40;
    total.element.heightMm = 4;
    total.source = TextSource::PageSum;
    total.field = u"SALDO"_s;
    total.mask = u"#,##0.00"_s;
    r.pageFooter().add(total);

    ReportRun run(r);
    // 30 mm of body per page: customer A fits page 1, B's six rows run into page 2.
    run.addRow({{u"CLI"_s, u"A"_s}, {u"SALDO"_s, 10.0}});
    for (int i = 1; i <= 6; ++i)
        run.addRow({{u"CLI"_s, u"B"_s}, {u"SALDO"_s, 100.0 * i}});
    const QString dump = dumpPages(run.finish());
    QStringList totals;
    for (const QString &line : dump.split(u'\n'))
        if (line.contains(u" 140.0 "_s) && line.contains(u"text "_s))
            totals << line.section(u' ', 0, 0) + u" "_s + line.section(u"text "_s, 1);
    EXPECT_EQ(totals, (QStringList{u"1 10,00"_s, u"2 600,00"_s})) << dump.toStdString();
}

// Count, average and last value per group and over the report; a null value is summed as 0
// but not counted, so the average is over the rows that have one.
TEST(ReportAggregates, CountAverageAndLastPerGroupAndOverTheReport)
{
    BandReport r;
    r.detail().height(5).field(0, 0, 40, u"PEDIDO"_s);
    r.setGroup(u"REGIAO"_s);
    const auto aggregates = [](Band &b, const QString &tag) {
        b.height(5)
            .text(0, 0, tag)
            .aggregate(20, 0, 20, TextSource::Count, u"VALOR"_s, u"0"_s)
            .aggregate(45, 0, 20, TextSource::Average, u"VALOR"_s, u"0.00"_s)
            .aggregate(70, 0, 20, TextSource::Last, u"VALOR"_s, u"0.00"_s);
    };
    aggregates(r.groupFooter(), u"G"_s);
    aggregates(r.summary(), u"T"_s);
    ReportRun run(r);
    run.addRow({{u"REGIAO"_s, u"N"_s}, {u"PEDIDO"_s, u"1"_s}, {u"VALOR"_s, 10.0}});
    run.addRow({{u"REGIAO"_s, u"N"_s}, {u"PEDIDO"_s, u"2"_s}, {u"VALOR"_s, 20.0}});
    run.addRow({{u"REGIAO"_s, u"S"_s}, {u"PEDIDO"_s, u"3"_s}, {u"VALOR"_s, QVariant()}});
    run.addRow({{u"REGIAO"_s, u"S"_s}, {u"PEDIDO"_s, u"4"_s}, {u"VALOR"_s, 60.0}});
    const Document doc = run.finish();
    QStringList lines;
    QString line;
    double y = -1;
    for (const Element &e : doc.pages.at(0).elements) {
        if (e.kind != ElementKind::Text)
            continue;
        if (e.yMm != y && !line.isEmpty()) {
            lines << line.trimmed();
            line.clear();
        }
        y = e.yMm;
        line += e.text + u" "_s;
    }
    lines << line.trimmed();
    const QStringList expected{u"1"_s, u"2"_s, u"G 2 15,00 20,00"_s, u"3"_s, u"4"_s,
                               u"G 1 60,00 60,00"_s, u"T 3 30,00 60,00"_s};
    EXPECT_EQ(lines, expected);
}

// Three columns 60 mm wide, 5 mm apart, on a page of 30 mm of body: a day per column, a day
// too long for one going on at the top of the next, the fourth column on page 2.
TEST(ReportColumns, EachDayStartsANewColumnAndAFullColumnGoesOnInTheNext)
{
    BandReport r(PageSetup::custom(200, 60).margins(5, 10, 5, 10));
    r.setColumns(3, 5);
    EXPECT_DOUBLE_EQ(r.columnWidthMm(), 60.0);
    r.pageHeader().height(10).text(0, 0, u"Semana"_s).pageNumber(120, 0, 60, u"Página %1"_s);
    r.pageFooter().height(5).text(0, 0, u"Total Geral"_s).sum(100, 0, 30, u"VALOR"_s, u"0"_s);
    r.setGroup(u"DIA"_s).newColumnPerGroup = true;
    r.groupHeader().height(5).field(0, 0, 60, u"DIA"_s);
    r.detail().height(5).field(0, 0, 30, u"DOC"_s).field(30, 0, 30, u"VALOR"_s, u"0"_s,
                                                          Align::Right);
    r.groupFooter().height(5).text(0, 0, u"Total"_s).sum(30, 0, 30, u"VALOR"_s, u"0"_s);
    ReportRun run(r);
    const std::vector<std::pair<QString, int>> dias{{u"seg"_s, 2}, {u"ter"_s, 5}, {u"qua"_s, 1}};
    int n = 0;
    for (const auto &[dia, linhas] : dias)
        for (int i = 0; i < linhas; ++i)
            run.addRow({{u"DIA"_s, dia}, {u"DOC"_s, u"D%1"_s.arg(++n)}, {u"VALOR"_s, 10}});
    const Document d = run.finish();
    ASSERT_EQ(d.pages.size(), 2u);
    // Where each text landed: "page x y".
    auto onde = [&d](const QString &texto) {
        for (std::size_t p = 0; p < d.pages.size(); ++p)
            for (const Element &e : d.pages[p].elements)
                if (e.text == texto)
                    return u"%1 %2 %3"_s.arg(p + 1).arg(e.xMm).arg(e.yMm);
        return QString();
    };
    EXPECT_EQ(onde(u"seg"_s), u"1 5 20"_s);
    EXPECT_EQ(onde(u"D2"_s), u"1 5 30"_s);
    // Tuesday at the top of the second column; its fourth row fills the column and the fifth
    // goes on at the top of the third.
    EXPECT_EQ(onde(u"ter"_s), u"1 70 20"_s);
    EXPECT_EQ(onde(u"D6"_s), u"1 70 40"_s);
    EXPECT_EQ(onde(u"D7"_s), u"1 135 20"_s);
    // Wednesday wants a column of its own: the fourth is page 2's first.
    EXPECT_EQ(onde(u"qua"_s), u"2 5 20"_s);
    // The page header and footer span the page, the footer with the sum so far.
    EXPECT_EQ(onde(u"Página 2"_s), u"2 125 10"_s);
    QStringList totais;
    for (const Page &p : d.pages)
        for (std::size_t i = 0; i + 1 < p.elements.size(); ++i)
            if (p.elements[i].text == u"Total Geral"_s)
                totais << p.elements[i + 1].text + u"@"_s + QString::number(p.elements[i].xMm);
    EXPECT_EQ(totais, (QStringList{u"70@5"_s, u"80@5"_s}));
}

// A balance: the detail's running sum and the summary start at the amount carried forward;
// the group's own sum and the average do not.
TEST(ReportAggregates, ASeededRunningSumCarriesTheBalanceForward)
{
    BandReport r(PageSetup::a4());
    r.seedSum(u"VALOR"_s, 100);
    r.setGroup(u"MES"_s);
    r.detail().height(5).sum(100, 0, 30, u"VALOR"_s, u"0"_s, Font(), TextSource::ReportSum);
    r.groupFooter().height(5).sum(100, 0, 30, u"VALOR"_s, u"0"_s);
    r.summary()
        .height(5)
        .sum(100, 0, 30, u"VALOR"_s, u"0"_s)
        .aggregate(140, 0, 30, TextSource::Average, u"VALOR"_s, u"0"_s);
    ReportRun run(r);
    for (const auto &[mes, valor] : {std::pair{1, 10}, std::pair{1, -30}, std::pair{2, 50}})
        run.addRow({{u"MES"_s, mes}, {u"VALOR"_s, valor}});
    const Document d = run.finish();
    QStringList textos;
    for (const Element &e : d.pages.at(0).elements)
        textos << e.text;
    // Rows 110, 80 | group -20 | row 130 | group 50 | summary 130, average 10.
    EXPECT_EQ(textos,
              (QStringList{u"110"_s, u"80"_s, u"-20"_s, u"130"_s, u"50"_s, u"130"_s, u"10"_s}));
}
