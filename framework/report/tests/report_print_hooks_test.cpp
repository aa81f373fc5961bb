/*
 * Checks report features by running small band reports and comparing the text dump of the pages,
 * the painted pixels or the saved page images. Reports follow one path: a BandReport describes the
 * bands, a ReportRun takes the rows, and finish() returns the Document that is dumped or painted.
 * Dump lines hold the page number, the position in millimetres and the text, so most layout rules
 * can be checked as plain strings. Page images are controlled by the TARVO_PAGE_IMAGES environment
 * variable, which is shared by the whole process and is therefore unset again after use.
 */
#include "framework/core/errors.h"
#include "framework/report/band_report.h"
#include "framework/report/image_load.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_images.h"
#include "framework/report/page_painter.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

QStringList linesOf(const QString &dump)
{
    return dump.split(u'\n', Qt::SkipEmptyParts);
}

// The ink's bounding box on the page painted at 4 px/mm.
QRect inkOf(const Page &page, const PageSetup &setup)
{
    QImage img(static_cast<int>(setup.widthMm * 4), static_cast<int>(setup.heightMm * 4),
               QImage::Format_RGB32);
    // A new QImage has undefined contents, so it needs a white background before ink can be told
    // from paper.
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        paintPage(p, page, 4.0);
    }
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Pixels darker than mid-grey count as ink, which leaves out the faint edges of
            // smoothed text. Uniting with the initial null rectangle gives the first pixel's own
            // rectangle, so a blank page returns a null one.
            if (qGray(img.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

TEST(ReportTurnedText, RunsDownThePageAndDumpsItsAngle)
{
    BandReport r(PageSetup::custom(100, 100).margins(5, 5, 5, 5));
    Font f;
    f.pointSize = 10;
    // The 70 is the room along the line of text. Once turned, it becomes the element's height,
    // while its width shrinks to about one line of text.
    r.title().height(80).text(0, 0, u"DATA DE RECEBIMENTO"_s, f, Align::Left, 70).turned();
    ReportRun run(r);
    const Document d = run.finish();
    ASSERT_EQ(d.pages.size(), 1u);
    const Element &e = d.pages[0].elements.at(0);
    EXPECT_EQ(e.rotationDeg, 270);
    EXPECT_DOUBLE_EQ(e.heightMm, 70.0);
    EXPECT_LT(e.widthMm, 6.0);
    EXPECT_EQ(dumpPages(d), u"1 5.0 5.0 text@270 DATA DE RECEBIMENTO\n"_s);
    // The painted text is a tall, narrow strip inside the element's box.
    const QRect ink = inkOf(d.pages[0], d.setup);
    EXPECT_GT(ink.height(), 4 * ink.width());
    // The limits are in pixels at 4 per mm with one pixel of slack: the box starts at the 5 mm
    // margin, or 20 px, and ends at 5 + 70 = 75 mm, or 300 px.
    EXPECT_GE(ink.left(), 4 * 5 - 1);
    EXPECT_LE(ink.right(), static_cast<int>(4 * (5 + e.widthMm)) + 1);
    EXPECT_LE(ink.bottom(), 4 * 75 + 1);
}

TEST(ReportPageHeader, PrintsFromTheSecondPageOnWhenAsked)
{
    for (const bool fromSecond : {false, true}) {
        SCOPED_TRACE(fromSecond);
        BandReport r(PageSetup::custom(100, 60).margins(5, 5, 5, 5));
        r.setPageHeaderFromSecondPage(fromSecond);
        r.title().height(10).text(0, 0, u"TÍTULO"_s);
        r.pageHeader().height(10).text(0, 0, u"CABEÇALHO"_s);
        r.detail().height(5).field(0, 0, 50, u"N"_s);
        ReportRun run(r);
        // The page has 50 mm between its margins. Title and header leave 30 mm, or 6 rows of 5 mm,
        // and the title alone leaves 40 mm, or 8 rows, so 12 rows reach page 2 either way.
        for (int i = 1; i <= 12; ++i)
            run.addRow({{u"N"_s, i}});
        const QString dump = dumpPages(run.finish());
        const QStringList lines = linesOf(dump);
        // On page 1 the header, when printed, stands above the title, at the top margin.
        EXPECT_EQ(lines.contains(u"1 5.0 5.0 text CABEÇALHO"_s), !fromSecond) << dump.toStdString();
        EXPECT_TRUE(lines.contains(u"2 5.0 5.0 text CABEÇALHO"_s)) << dump.toStdString();
        EXPECT_EQ(lines.filter(u"TÍTULO"_s).size(), 1);
        // Page 1 starts its rows under the title alone when the header waits for page 2.
        EXPECT_TRUE(lines.contains(fromSecond ? u"1 5.0 15.0 text 1"_s : u"1 5.0 25.0 text 1"_s))
            << dump.toStdString();
    }
}

TEST(ReportBeforePrint, SetsWidthsHeightsAndVisibilityRowByRow)
{
    BandReport r(PageSetup::custom(100, 200).margins(5, 5, 5, 5));
    r.detail()
        .height(5)
        .field(0, 0, 40, u"DESC"_s)
        .named(u"desc"_s)
        .field(45, 0, 20, u"PACK"_s)
        .named(u"pack"_s)
        .field(0, 5, 60, u"INFO"_s)
        .named(u"info"_s)
        .beforePrint([](Band &band, const Row &row) {
            // The callback decides every property for both outcomes, so a row's layout does not
            // depend on the row before it. Blanks count as empty, and without a pack the
            // description widens from 40 to 60 mm.
            const bool pack = !row.value(u"PACK"_s).toString().trimmed().isEmpty();
            band.show(u"pack"_s, pack);
            band.item(u"desc"_s)->element.widthMm = pack ? 40 : 60;
            const bool info = !row.value(u"INFO"_s).toString().trimmed().isEmpty();
            band.show(u"info"_s, info);
            band.height(info ? 10 : 5);
        });
    ReportRun run(r);
    struct Case {
        const char16_t *desc, *pack, *info;
    };
    // The rows cover pack without info, info without pack, and both. The second has a single space
    // as pack, to exercise the trimming.
    const Case cases[] = {{u"A", u"2 CX", u""}, {u"B", u" ", u"lote 7"}, {u"C", u"1 CX", u"x"}};
    for (const Case &c : cases)
        run.addRow({{u"DESC"_s, QString::fromUtf16(c.desc)},
                    {u"PACK"_s, QString::fromUtf16(c.pack)},
                    {u"INFO"_s, QString::fromUtf16(c.info)}});
    const Document d = run.finish();
    // Row A is 5 mm high, so B starts at 10. B carries info and is 10 mm high, with the info 5 mm
    // down at 15, so C starts at 20.
    EXPECT_EQ(dumpPages(d), u"1 5.0 5.0 text A\n"
                            u"1 50.0 5.0 text 2 CX\n"
                            u"1 5.0 10.0 text B\n"
                            u"1 5.0 15.0 text lote 7\n"
                            u"1 5.0 20.0 text C\n"
                            u"1 50.0 20.0 text 1 CX\n"
                            u"1 5.0 25.0 text x\n"_s);
    // Row A yields two elements, which makes index 2 the description of row B, the one without a
    // pack.
    EXPECT_DOUBLE_EQ(d.pages[0].elements[2].widthMm, 60.0);
    EXPECT_DOUBLE_EQ(d.pages[0].elements[0].widthMm, 40.0);
    // The design itself is left as it was.
    EXPECT_TRUE(r.detail().item(u"pack"_s)->visible);
    // A name that matches no item is an error, so a misspelt name in a callback does not pass
    // unnoticed.
    EXPECT_THROW(Band().show(u"nada"_s, false), tarvo::Error);
}

TEST(ReportImageLoad, CallsBackWhenThePictureCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(u"logo.png"_s);
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(good));
    const QString damaged = dir.filePath(u"quebrado.png"_s);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists and begins like a PNG but cannot be decoded, which tests a different
        // failure from a missing file. Leaving the block closes it, so the bytes are on disk
        // before it is loaded.
        f.write("\x89PNG não é imagem");
    }
    struct Case {
        QString path;
        bool loads;
        bool calls;
    };
    // An empty path means that no picture was asked for: nothing loads, yet the callback stays
    // silent.
    const Case cases[] = {{good, true, false},
                          {dir.filePath(u"falta.png"_s), false, true},
                          {damaged, false, true},
                          {QString(), false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QStringList calls;
        const QImage img = loadImage(c.path, [&calls](const QString &path, const QString &msg) {
            calls << path;
            EXPECT_TRUE(msg.startsWith(u"Não foi possível carregar a imagem "_s + path));
        });
        EXPECT_EQ(!img.isNull(), c.loads);
        EXPECT_EQ(calls.size(), c.calls ? 1 : 0);
    }
    // Without a callback a failure is only a missing picture.
    EXPECT_TRUE(loadImage(damaged, nullptr).isNull());
}

TEST(ReportPageImages, EveryDumpedOrPreviewedDocumentIsWrittenOnceUnderTheTestsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto document = [](const QString &text) {
        BandReport r(PageSetup::a4());
        // A 150 mm band fits only once on a 297 mm page, so the two rows give two pages.
        r.detail().height(150).field(0, 0, 50, u"N"_s);
        ReportRun run(r);
        run.addRow({{u"N"_s, text}});
        run.addRow({{u"N"_s, text}});
        return run.finish();
    };
    const Document two = document(u"DUAS PÁGINAS"_s);
    ASSERT_EQ(two.pages.size(), 2u);
    const QString stem = dir.path() + u"/ReportPageImages."_s +
                         u"EveryDumpedOrPreviewedDocumentIsWrittenOnceUnderTheTestsName"_s;
    // Without the variable nothing is written.
    qunsetenv("TARVO_PAGE_IMAGES");
    // This dump must not count as already written, since the next one still has to produce the
    // first set of files.
    dumpPages(two);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    qputenv("TARVO_PAGE_IMAGES", dir.path().toUtf8());
    dumpPages(two);
    dumpPages(two); // the same document again: no second set
    dumpPages(document(u"OUTRO"_s));
    qunsetenv("TARVO_PAGE_IMAGES");
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    const QString name = QFileInfo(stem).fileName();
    // The first document's pages are numbered plainly, and the second document gets "d2" before
    // its page numbers. A repeated set for the first would show up as extra files.
    EXPECT_EQ(files, (QStringList{name + u"-1.png"_s, name + u"-2.png"_s,
                                  name + u"-d2-1.png"_s, name + u"-d2-2.png"_s}));
    // A4 at 6 px/mm, with the page's text painted on it.
    const QImage first(stem + u"-1.png"_s);
    // 210 x 6 = 1260 and 297 x 6 = 1782.
    EXPECT_EQ(first.size(), QSize(1260, 1782));
    // QImage comparison can fail on pixel format alone, so the fresh image is converted to the
    // format the PNG was loaded in.
    EXPECT_EQ(first, pageImage(two, 0, 6.0).convertToFormat(first.format()));
    // A page with other text must differ, which shows that the match above is not between two
    // blank pages.
    EXPECT_NE(first, pageImage(document(u"OUTRO"_s), 0, 6.0).convertToFormat(first.format()));
}

// Text keeps its size against the page whatever resolution the device reports: a picture or a
// zoomed preview shows the lines as wide as the PDF does, and half the scale draws them half as
// wide.
TEST(ReportPainting, TextScalesWithThePageNotWithTheDevicesResolution)
{
    BandReport r(PageSetup::custom(100, 20).margins(5, 5, 5, 5));
    Font f;
    f.pointSize = 10;
    r.title().height(10).text(0, 0, u"Giro de Estoque"_s, f);
    ReportRun run(r);
    const Document d = run.finish();
    // The ink's width in millimetres, painted at `perMm` on a device of `dpi`.
    auto inkMm = [&d](double perMm, int dpi) {
        QImage img(qRound(100 * perMm), qRound(20 * perMm), QImage::Format_RGB32);
        // QImage stores its resolution in dots per metre, so 96 dpi becomes 96 / 0.0254, about
        // 3780. Qt sizes point-based fonts by this value, which is why the test varies it.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        img.fill(Qt::white);
        {
            QPainter p(&img);
            paintPage(p, d.pages[0], perMm);
        }
        // Starting with left beyond right makes an unpainted image give a negative width, which
        // fails the comparison instead of passing by chance.
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (qGray(img.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return (right - left + 1) / perMm;
    };
    const double measured = textWidthMm(u"Giro de Estoque"_s, f);
    struct Case {
        double perMm;
        int dpi;
    };
    // The first two cases differ only in resolution and the others also change the scale, yet all
    // must give the same width in millimetres.
    for (const Case c : {Case{6, 96}, Case{6, 300}, Case{3, 96}, Case{12, 72}}) {
        SCOPED_TRACE(std::to_string(c.perMm) + " px/mm at " + std::to_string(c.dpi) + " dpi");
        // The 8% margin allows for whole pixels, a third of a millimetre wide at 3 px/mm, and for
        // the ink being slightly narrower than the measured text advance.
        EXPECT_NEAR(inkMm(c.perMm, c.dpi), measured, 0.08 * measured);
    }
}
