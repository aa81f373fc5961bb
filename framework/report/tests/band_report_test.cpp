/*
 * Lays out small reports in memory, checks the pages that come out, and writes some of them to PDF
 * to check the file itself. A test describes bands on a BandReport, feeds rows to a ReportRun and
 * calls finish(), which yields a Document; the Canvas test builds its Document by direct drawing
 * instead. Results are checked element by element or as the text made by dumpPages. The expected
 * page breaks follow from millimetres: the body is the page height less margins, page header and
 * page footer, so changing one band height can move rows to another page and change several
 * expectations.
 */
#include "framework/report/band_report.h"
#include "framework/report/canvas.h"
#include "framework/report/page_dump.h"
#include "framework/report/pdf_output.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

// A short page (100 mm) so that two groups of three rows need two pages.
BandReport receiptsReport(bool keepTogether)
{
    // The body has 100 - 20 (margins) - 10 (page header) - 6 (page footer) = 64 mm. The title and
    // the first group take 8 + 30 = 38 mm, which leaves 26 mm, too little for a second group of 30
    // mm.
    BandReport r(PageSetup::custom(210, 100).margins(10, 10, 10, 10));
    Font bold;
    bold.bold = true;
    // The pattern's %2 is the page count, which is known only when the last page has been laid
    // out.
    r.pageHeader()
        .height(10)
        .text(0, 0, u"Distribuidora Confiança Ltda."_s, bold)
        .pageNumber(150, 0, 40, u"Página %1 de %2"_s)
        .line(0, 8, 190, 8);
    r.title().height(8).text(0, 1, u"Recebimentos por Fornecedor"_s, bold, Align::Center, 190);
    // The grouping has to be taken by reference: keepTogether set on a copy would never reach the
    // report.
    Grouping &g = r.setGroup(u"FORNECEDOR"_s);
    g.keepTogether = keepTogether;
    r.groupHeader().height(6).field(0, 1, 100, u"FORNECEDOR"_s, QString(), Align::Left, bold);
    r.detail()
        .height(6)
        .shade(0, 0, 190, 6, true)
        .field(5, 1, 30, u"DOC"_s)
        .field(40, 1, 25, u"DATA"_s)
        .field(150, 1, 40, u"VALOR"_s, u"#,##0.00"_s, Align::Right);
    r.groupFooter()
        .height(6)
        .text(100, 1, u"Total do fornecedor"_s)
        .sum(150, 1, 40, u"VALOR"_s, u"#,##0.00"_s, bold);
    // The sum here runs over both groups: 334.56 + 900.00 = 1234.56, the 1.234,56 that the PDF
    // test looks for.
    r.summary()
        .height(8)
        .box(0, 0, 190, 7)
        .text(100, 2, u"Total geral"_s, bold)
        .sum(150, 2, 40, u"VALOR"_s, u"#,##0.00"_s, bold);
    r.pageFooter().height(6).pageNumber(150, 1, 40, u"Página %1"_s);
    return r;
}

// Runs the report over six fixed rows. Every caller gets the same data, so a difference between
// two documents comes from keepTogether alone.
Document fillReceipts(bool keepTogether)
{
    // The report is declared before the run, so it outlives the run that was built from it.
    const BandReport r = receiptsReport(keepTogether);
    ReportRun run(r);
    struct Line {
        const char16_t *supplier;
        const char16_t *doc;
        QDate date;
        double value;
    };
    // The rows stand in supplier order, three to a group: a header, three rows and a footer make 5
    // bands of 6 mm, 30 mm a group.
    const Line lines[] = {
        {u"Alfa Alimentos", u"NF 101", QDate(2026, 3, 2), 100.0},
        {u"Alfa Alimentos", u"NF 102", QDate(2026, 3, 5), 200.5},
        {u"Alfa Alimentos", u"NF 107", QDate(2026, 3, 9), 34.06},
        {u"Beta Bebidas", u"NF 2001", QDate(2026, 3, 3), 500.0},
        {u"Beta Bebidas", u"NF 2002", QDate(2026, 3, 4), 300.0},
        {u"Beta Bebidas", u"NF 2003", QDate(2026, 3, 8), 100.0},
    };
    for (const Line &l : lines) {
        // The keys must match the names given to field, sum and setGroup in receiptsReport.
        run.addRow({{u"FORNECEDOR"_s, QString::fromUtf16(l.supplier)},
                    {u"DOC"_s, QString::fromUtf16(l.doc)},
                    {u"DATA"_s, l.date},
                    {u"VALOR"_s, l.value}});
    }
    return run.finish();
}

} // namespace

TEST(ReportLayout, GroupedReportMatchesExpectedPages)
{
    const Document doc = fillReceipts(true);
    ASSERT_EQ(doc.pages.size(), 2u);
    // TARVO_TEST_DATA has to be a string literal macro, since it is joined to the file name at
    // compile time. Any change to a band of receiptsReport shows up in this comparison.
    tarvo::testing::expectMatchesGolden(dumpPages(doc),
                                        QStringLiteral(TARVO_TEST_DATA "/receipts_pages.txt"));
}

// The counterpart of the golden test: with keepTogether off, the second group starts in the 26 mm
// left on page 1. Its header and three rows take 24 mm, and its footer no longer fits.
TEST(ReportLayout, WithoutKeepTogetherAGroupSplitsAcrossPages)
{
    const Document doc = fillReceipts(false);
    ASSERT_EQ(doc.pages.size(), 2u);
    bool betaRowOnFirstPage = false;
    // Only the first page is searched, because the document number is printed in either layout and
    // the page it lands on is what differs.
    for (const Element &e : doc.pages[0].elements)
        betaRowOnFirstPage = betaRowOnFirstPage || e.text == u"NF 2001"_s;
    EXPECT_TRUE(betaRowOnFirstPage);
}

TEST(ReportLayout, NewPagePerGroupStartsEachGroupOnItsOwnPage)
{
    BandReport r(PageSetup::a4(Orientation::Landscape));
    // i / 2 below gives the keys 0, 0 and 1, so the first group has two rows and the second has
    // one. All of it would fit on one page, so the second page can come only from this setting.
    r.setGroup(u"G"_s).newPagePerGroup = true;
    r.groupHeader().height(5).field(0, 0, 50, u"G"_s);
    r.detail().height(5).field(0, 0, 50, u"V"_s, u"0.0"_s, Align::Right);
    r.summary().height(5).sum(0, 0, 50, u"V"_s, u"0.0"_s);
    ReportRun run(r);
    for (int i = 0; i < 3; ++i)
        run.addRow({{u"G"_s, QString::number(i / 2)}, {u"V"_s, 1.25}});
    const Document doc = run.finish();
    EXPECT_EQ(doc.setup.widthMm, 297.0);
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].elements.size(), 3u); // header and two rows
    // The summary is the last element and adds up all groups, not just the one on its page: 3 x
    // 1.25 = 3.75, printed as 3,8 with one decimal.
    EXPECT_EQ(doc.pages[1].elements.back().text, u"3,8"_s);
}

TEST(ReportLayout, EmptyReportStillHasAPageWithTitleAndSummary)
{
    BandReport r;
    r.title().height(10).text(0, 0, u"Sem dados"_s);
    r.summary().height(5).sum(0, 0, 40, u"V"_s, u"#,##0.00"_s);
    // No row is added before finish(), so this covers the path where nothing but the fixed bands
    // can open a page.
    const Document doc = ReportRun(r).finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    // Band positions are offset by the margins, 10 mm by default: the title is at 10.0 and the
    // summary 10 mm lower, after the title's height. A sum over no rows prints 0,00, not a blank.
    EXPECT_EQ(dumpPages(doc), u"1 10.0 10.0 text Sem dados\n1 10.0 20.0 text 0,00\n"_s);
}

TEST(ReportCanvas, PrintsTextAtGivenPositionsPageByPage)
{
    // Canvas positions count from the page's corner. No margin is added, unlike the bands of a
    // report.
    Canvas c(PageSetup::custom(100, 50));
    c.text(12.25, 7, u"Etiqueta"_s);
    // The dump keeps the x given for right-aligned text, so this appears at 90.0 and not at the
    // left end of the text.
    c.text(90, 7, u"R$ 1,50"_s, Font(), Align::Right);
    c.newPage();
    c.box(1, 2, 98, 46);
    c.line(1, 25, 99, 25);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::black);
    c.image(5, 30, 20, 10, logo);
    const Document doc = c.takeDocument();
    // Positions are rounded to one decimal, so 12.25 becomes 12.3. A line is dumped by its extent:
    // from x 1 to 99 at one height is 98.0x0.0.
    EXPECT_EQ(dumpPages(doc), u"1 12.3 7.0 text Etiqueta\n1 90.0 7.0 text R$ 1,50\n"
                              "2 1.0 2.0 box 98.0x46.0\n2 1.0 25.0 line 98.0x0.0\n"
                              "2 5.0 30.0 image 20.0x10.0\n"_s);

    // Every element kind reaches the PDF without error.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writePdf(doc, dir.filePath(u"etiqueta.pdf"_s));
    EXPECT_GT(QFileInfo(dir.filePath(u"etiqueta.pdf"_s)).size(), 0);
}

// Two workstations print the same boleto into a shared folder at once, beside a file whose
// name the temporary once had: each write has a temporary of its own, so both end well, the
// file is a whole PDF, and nothing else in the folder is touched or left behind.
TEST(ReportPdf, WritesOfOneFileAtOnceKeepApartAndLeaveOnlyTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"Boleto_123.pdf"_s);
    // A file under the target's name plus .tmp, which must come through the writes with its
    // content unchanged.
    QFile vizinho(pdf + u".tmp"_s);
    ASSERT_TRUE(vizinho.open(QIODevice::WriteOnly));
    vizinho.write("de outra estação");
    // Closing flushes the bytes to disk, and lets the same object be opened again for reading at
    // the end.
    vizinho.close();

    const Document doc = fillReceipts(true);
    // Both threads may count a failure at the same moment, so the counter has to be atomic.
    std::atomic<int> falhas{0};
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 2; ++e)
        estacoes.emplace_back([&] {
            for (int i = 0; i < 4; ++i) {
                // An exception that left the thread's function would end the whole test program
                // through std::terminate, so it is counted here and judged after the join.
                try {
                    writePdf(doc, pdf, u"Boleto"_s);
                } catch (const std::exception &) {
                    ++falhas;
                }
            }
        });
    // The threads use doc, pdf and falhas by reference. They are joined before the first assertion
    // that can return from the test, as destroying a joinable thread also terminates the program.
    for (std::thread &t : estacoes)
        t.join();
    EXPECT_EQ(falhas.load(), 0);

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Start and end are both checked, so a file cut short fails here. The trim allows for a line
    // break after the end marker.
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    ASSERT_TRUE(vizinho.open(QIODevice::ReadOnly));
    EXPECT_EQ(vizinho.readAll(), QByteArray("de outra estação"));
    // Hidden files are listed too, so a leftover temporary whose name starts with a dot would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Boleto_123.pdf"_s, u"Boleto_123.pdf.tmp"_s}));
}

TEST(ReportPdf, RendersAndItsTextHasTitleTotalAndPageNumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"recebimentos.pdf"_s);
    writePdf(fillReceipts(true), pdf, u"Recebimentos"_s);
    ASSERT_TRUE(QFile::exists(pdf));
    // The file is checked before pdftotext is looked for, so these checks count even on a machine
    // where the rest is skipped.
    EXPECT_FALSE(QFile::exists(pdf + u".tmp"_s));
    // Only its owner reads it: prints carry customers' documents.
    EXPECT_EQ(QFile::permissions(pdf) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    // The last argument, a dash, sends the text to standard output, so no second file is needed.
    p.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"Recebimentos por Fornecedor"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Distribuidora Confiança"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1.234,56"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Página 2"_s)) << text.toStdString();
    // This appears only if the page count was filled in on page 1, although it was settled after
    // that page had been laid out.
    EXPECT_TRUE(text.contains(u"Página 1 de 2"_s)) << text.toStdString();
}

// A page-footer rule: the footer's room is kept on every page, and it prints where the rule
// says (here: the last page only, or every page but the first).
TEST(BandReportPageFooterRule, PrintsOnlyOnThePagesItAllows)
{
    // The empty rule in the first case stands for no rule at all and prints the footer everywhere.
    // Page numbers passed to a rule start at 1.
    const struct {
        const char *nome;
        BandReport::PageFooterRule regra;
        QList<int> paginas; // pages that carry the footer
    } casos[] = {
        {"sem regra", {}, {1, 2, 3}},
        {"so a ultima", [](int, bool ultima) { return ultima; }, {3}},
        {"nao a primeira", [](int pagina, bool) { return pagina > 1; }, {2, 3}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        BandReport r(PageSetup::custom(210, 100).margins(10, 10, 10, 10));
        r.detail().height(10).field(0, 0, 50, u"N"_s);
        r.pageFooter().height(10).text(0, 2, u"RODAPE"_s);
        r.setPageFooterRule(c.regra);
        ReportRun run(r);
        // 7 rows of 10 mm per page of 70 mm: 15 rows take three pages.
        for (int n = 1; n <= 15; ++n)
            run.addRow({{u"N"_s, n}});
        const Document d = run.finish();
        ASSERT_EQ(d.pages.size(), 3u);
        QList<int> comRodape;
        for (std::size_t p = 0; p < d.pages.size(); ++p) {
            int linhas = 0;
            for (const Element &e : d.pages[p].elements) {
                if (e.text == u"RODAPE"_s) {
                    comRodape << static_cast<int>(p) + 1;
                    // The footer sits at the bottom of the page: 100 - 10 (margin) - 10 (its
                    // height) + 2 (the text's offset) = 82. Page 3 holds a single row and still
                    // has it there.
                    EXPECT_DOUBLE_EQ(e.yMm, 82);
                }
                if (e.kind == ElementKind::Text && e.text != u"RODAPE"_s)
                    ++linhas;
            }
            // The rows per page are the same in all three cases, 7, 7 and 1. If a suppressed
            // footer gave up its room, an eighth row would move up and this would fail.
            EXPECT_EQ(linhas, p < 2 ? 7 : 1) << p;
        }
        EXPECT_EQ(comRodape, c.paginas);
    }
}

// A null of a typed column (as PostgreSQL hands a NULL number) prints blank, not as 0.
TEST(BandReportFields, ANullNumberPrintsBlank)
{
    BandReport r(PageSetup::custom(100, 50));
    r.detail().height(5).field(0, 0, 30, u"V"_s, u"#,##0.00"_s).field(40, 0, 30, u"Q"_s);
    ReportRun run(r);
    // These variants have a type but no value. Converted straight to a number they would give 0,
    // which is the output this test rules out.
    run.addRow({{u"V"_s, QVariant(QMetaType::fromType<double>())},
                {u"Q"_s, QVariant(QMetaType::fromType<int>())}});
    run.addRow({{u"V"_s, 2.5}, {u"Q"_s, 0}});
    const QString d = dumpPages(run.finish());
    // An empty text still makes an element, so each null leaves a dump line that ends right after
    // the kind. The second row is the control: a real 0 must still print.
    EXPECT_EQ(d.count(u" text \n"_s), 2) << d.toStdString();
    EXPECT_TRUE(d.contains(u" text 2,50\n"_s));
    EXPECT_TRUE(d.contains(u" text 0\n"_s));
}

TEST(BandReport, ADateMaskFormatsDatesAndMomentsAlike)
{
    BandReport r(PageSetup::custom(210, 100).margins(10, 10, 10, 10));
    r.detail()
        .height(6)
        .field(0, 0, 30, u"DIA"_s, u"dd/MM/yyyy"_s)
        .field(40, 0, 30, u"MOMENTO"_s, u"dd/MM/yyyy"_s)
        .field(80, 0, 40, u"SEM_MASCARA"_s);
    ReportRun run(r);
    const QDateTime momento(QDate(2026, 11, 1), QTime(14, 30));
    run.addRow({{u"DIA"_s, QDate(2026, 11, 1)},
                {u"MOMENTO"_s, momento},
                {u"SEM_MASCARA"_s, momento}});
    const QString dump = dumpPages(run.finish());
    // The moment under a date mask prints its day only; without a mask, with its time.
    EXPECT_EQ(dump.count(u"text 01/11/2026\n"_s), 2) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 01/11/2026 14:30\n"_s)) << dump.toStdString();
}

namespace {

// A shade that follows a field: rows of one product share a shade, the next product the other.
TEST(BandReport, AShadeFollowsTheFieldNotEachRow)
{
    BandReport r(PageSetup::custom(210, 200).margins(10, 10, 10, 10));
    r.detail().height(6).shadeByField(0, 0, 190, 6, u"PRODUTO"_s).field(5, 1, 30, u"PRODUTO"_s);
    ReportRun run(r);
    for (int produto : {7, 7, 8, 9, 9, 9})
        run.addRow({{u"PRODUTO"_s, produto}});
    const Document d = run.finish();
    // The matching below compares heights only, so it holds only while everything is on one page.
    ASSERT_EQ(d.pages.size(), 1u);
    // The row under each text, by whether a shade starts at its height.
    QList<double> sombras;
    QStringList sombreados;
    for (const Element &e : d.pages[0].elements)
        if (e.kind == ElementKind::Shade)
            sombras << e.yMm;
    for (const Element &e : d.pages[0].elements)
        if (e.kind == ElementKind::Text) {
            // Text is placed 1 mm below the top of its band and shades start at the top. The
            // difference is 1 for a row's own shade, 7 for the shade of the row above and -5 for
            // the one below, so only its own falls between 0 and 6.
            const bool sob = std::any_of(sombras.begin(), sombras.end(),
                                         [&e](double y) { return e.yMm - y > 0 && e.yMm - y < 6; });
            sombreados << e.text + (sob ? u"*"_s : QString());
        }
    // The shade starts on and flips when the value changes: 7 is shaded, 8 is not, 9 is again.
    // Shading by row would have given the second 7 no star.
    EXPECT_EQ(sombreados, (QStringList{u"7*"_s, u"7*"_s, u"8"_s, u"9*"_s, u"9*"_s, u"9*"_s}));
}

// A group header shaded by its key takes the shade of its own rows, not the last group's.
TEST(BandReport, AGroupHeaderTakesItsRowsShade)
{
    BandReport r(PageSetup::custom(210, 200).margins(10, 10, 10, 10));
    r.setGroup(u"PRODUTO"_s);
    r.groupHeader().height(6).shadeByField(0, 0, 190, 6, u"PRODUTO"_s).text(5, 1, u"H"_s);
    r.detail().height(6).shadeByField(0, 0, 190, 6, u"PRODUTO"_s).field(5, 1, 30, u"PRODUTO"_s);
    ReportRun run(r);
    for (int produto : {7, 7, 8, 9})
        run.addRow({{u"PRODUTO"_s, produto}});
    const Document d = run.finish();
    ASSERT_EQ(d.pages.size(), 1u);
    QList<double> sombras;
    QStringList sombreados;
    for (const Element &e : d.pages[0].elements)
        if (e.kind == ElementKind::Shade)
            sombras << e.yMm;
    for (const Element &e : d.pages[0].elements)
        if (e.kind == ElementKind::Text) {
            const bool sob = std::any_of(sombras.begin(), sombras.end(),
                                         [&e](double y) { return e.yMm - y > 0 && e.yMm - y < 6; });
            sombreados << e.text + (sob ? u"*"_s : QString());
        }
    // The header before 8 is the telling one. It prints right after the shaded rows of 7, and
    // would carry a star if it still used their shade.
    EXPECT_EQ(sombreados, (QStringList{u"H*"_s, u"7*"_s, u"7*"_s, u"H"_s, u"8"_s, u"H*"_s,
                                       u"9*"_s}));
}

} // namespace

namespace {

// Rows of 5 mm on a 60 mm page (40 mm of body): a summary, then a list of deductions with its
// own total, then a closing line.
Document reportWithList(int listRows)
{
    // The 40 mm of body hold 8 bands. The report needs listRows + 6 of them: two rows, the
    // summary, the list's header and total, the closing and the list rows.
    BandReport r(PageSetup::custom(100, 60).margins(10, 10, 10, 10));
    r.detail().height(5).field(0, 0, 30, u"V"_s, u"0.00"_s);
    r.summary().height(5).text(0, 0, u"Total"_s).sum(40, 0, 30, u"V"_s, u"0.00"_s);
    SummaryList &list = r.addSummaryList();
    list.header.height(5).text(0, 0, u"Deduções"_s);
    list.detail.height(5).field(0, 0, 30, u"V"_s, u"0.00"_s);
    list.footer.height(5).text(0, 0, u"Total deduções"_s).sum(40, 0, 30, u"V"_s, u"0.00"_s);
    r.closing().height(5).text(0, 0, u"Recibo"_s);
    ReportRun run(r);
    for (double v : {10.0, 20.0})
        run.addRow({{u"V"_s, v}});
    // The 0 is the index of the list, the first one added. Its rows use the same field name as the
    // main rows, so mixed-up sums would show.
    for (int i = 0; i < listRows; ++i)
        run.addListRow(0, {{u"V"_s, 1.5}});
    return run.finish();
}

} // namespace

TEST(BandReportSummaryList, PrintsAfterTheSummaryWithItsOwnSumsThenTheClosing)
{
    // Two list rows make exactly 8 bands, so this also checks that a full page does not spill
    // over. The sums stay apart: 30,00 for the rows, 3,00 for the list.
    EXPECT_EQ(dumpPages(reportWithList(2)),
              u"1 10.0 10.0 text 10,00\n1 10.0 15.0 text 20,00\n"
              "1 10.0 20.0 text Total\n1 50.0 20.0 text 30,00\n"
              "1 10.0 25.0 text Deduções\n1 10.0 30.0 text 1,50\n1 10.0 35.0 text 1,50\n"
              "1 10.0 40.0 text Total deduções\n1 50.0 40.0 text 3,00\n"
              "1 10.0 45.0 text Recibo\n"_s);
}

TEST(BandReportSummaryList, AnEmptyListPrintsNothingAndALongOneGoesOnToTheNextPage)
{
    // Without rows the list drops its header and total as well, and the closing moves up to 25.0,
    // right below the summary.
    EXPECT_EQ(dumpPages(reportWithList(0)),
              u"1 10.0 10.0 text 10,00\n1 10.0 15.0 text 20,00\n"
              "1 10.0 20.0 text Total\n1 50.0 20.0 text 30,00\n1 10.0 25.0 text Recibo\n"_s);
    const Document doc = reportWithList(6);
    ASSERT_EQ(doc.pages.size(), 2u);
    // Page 1 ends with the fourth deduction; the fifth, the sixth and the list's total follow.
    EXPECT_EQ(doc.pages[1].elements.front().text, u"1,50"_s);
    // Page 2 holds two list rows, the total's label, its sum and the closing. The sum at index 3
    // is 6 x 1.50 = 9,00, so it includes the four rows left on page 1.
    EXPECT_EQ(doc.pages[1].elements.at(3).text, u"9,00"_s);
    EXPECT_EQ(doc.pages[1].elements.back().text, u"Recibo"_s);
}

// The pages begun after the last row carry the other page header: the rows' column titles
// while rows print, the list's after them.
TEST(BandReport, APageHeaderForThePagesAfterTheRows)
{
    // Below the 5 mm page header 35 mm remain, room for three bands of 10 mm. The three rows fill
    // page 1, three list rows go to page 2 and the fourth to page 3.
    BandReport r(PageSetup::custom(100, 60).margins(10, 10, 10, 10));
    r.pageHeader().height(5).text(0, 0, u"CLASSES"_s);
    r.pageHeaderAfterRows().height(5).text(0, 0, u"DESPESAS"_s);
    r.detail().height(10).field(0, 0, 40, u"N"_s);
    SummaryList &lista = r.addSummaryList();
    lista.detail.height(10).field(0, 0, 40, u"D"_s);
    ReportRun run(r);
    for (int i = 1; i <= 3; ++i)
        run.addRow({{u"N"_s, QString::number(i)}});
    for (int i = 1; i <= 4; ++i)
        run.addListRow(0, {{u"D"_s, u"d"_s + QString::number(i)}});
    const Document doc = run.finish();
    ASSERT_EQ(doc.pages.size(), 3u);
    // Page 1 was begun while rows were still printing, so it keeps the first header. The page
    // header is laid out before the other bands, which makes it the front element.
    EXPECT_EQ(doc.pages[0].elements.front().text, u"CLASSES"_s);
    EXPECT_EQ(doc.pages[1].elements.front().text, u"DESPESAS"_s);
    EXPECT_EQ(doc.pages[2].elements.front().text, u"DESPESAS"_s);
}

// A date field prints through its mask whether the engine typed the value or handed back the
// text SQLite keeps (as it does where a union or an expression hides the column's type).
TEST(ReportFields, ADateMaskFormatsTypedDatesAndTheTextSqliteKeeps)
{
    struct Case {
        QVariant value;
        QString mask;
        QString printed;
    };
    // The texts cover the date alone, a space or a T before the time, and a time with
    // milliseconds. QTime() beside a valid date means midnight.
    const Case cases[] = {
        {QDateTime(QDate(2026, 11, 1), QTime()), u"dd/MM/yy"_s, u"01/11/26"_s},
        {QDate(2027, 6, 30), u"dd/MM/yy"_s, u"30/06/27"_s},
        {u"2026-11-01 00:00:00.000"_s, u"dd/MM/yy"_s, u"01/11/26"_s},
        {u"2027-06-30"_s, u"dd/MM/yy"_s, u"30/06/27"_s},
        {u"2026-12-05T14:30:00"_s, u"dd/MM/yyyy hh:mm"_s, u"05/12/2026 14:30"_s},
        // Not a date, or no date mask: the text as it stands.
        {u"A VISTA"_s, u"dd/MM/yy"_s, u"A VISTA"_s},
        {u"2026-11-01 00:00:00.000"_s, QString(), u"2026-11-01 00:00:00.000"_s},
        {QVariant(), u"dd/MM/yy"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " " + c.mask.toStdString());
        BandReport r(PageSetup::custom(100, 50).margins(0, 0, 0, 0));
        r.detail().height(5).field(0, 0, 40, u"D"_s, c.mask);
        ReportRun run(r);
        run.addRow({{u"D"_s, c.value}});
        const Document d = run.finish();
        ASSERT_EQ(d.pages.size(), 1u);
        // The page has no other band, so one element is expected even for the null value, whose
        // text is then empty.
        ASSERT_EQ(d.pages[0].elements.size(), 1u);
        EXPECT_EQ(d.pages[0].elements[0].text, c.printed);
    }
}
