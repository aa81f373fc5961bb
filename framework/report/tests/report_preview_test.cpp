/*
 * Tests the preview window and the printing of documents to a QPrinter, using a three-page
 * document whose pages carry the texts Folha 1 to Folha 3. Window tests trigger the named actions
 * and read back the page label, zoom and widget sizes. Printing tests write PDF files to a
 * temporary folder and inspect them with the external tools pdftotext and pdfinfo. The helpers
 * return an empty result when a tool is not installed, and the tests then skip the checks that
 * depend on it.
 */
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"

#include "framework/core/errors.h"
#include "framework/report/canvas.h"
#include "framework/testing/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

Document threePages(PageSetup setup = PageSetup::a4())
{
    Canvas c(setup);
    for (int i = 1; i <= 3; ++i) {
        c.newPage();
        c.text(20, 20, u"Folha %1"_s.arg(i));
        c.box(10, 10, 50, 30);
    }
    return c.takeDocument();
}

QAction *actionNamed(QWidget &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    // ASSERT_NE cannot be used in a function that returns a value, so a missing action is reported
    // here by name and null is still returned.
    EXPECT_NE(a, nullptr) << name;
    return a;
}

QString pdfText(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty())
        return QString();
    QProcess p;
    // The final "-" sends the text to standard output instead of a file beside the PDF.
    p.start(tool, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page size in points of each page, as pdfinfo lists them.
QStringList pdfPageSizes(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(u"pdfinfo"_s);
    if (tool.isEmpty())
        return {};
    QProcess p;
    // Asking for a page range makes pdfinfo print a size line per page rather than one for the
    // whole file; 99 is merely beyond the longest document used here.
    p.start(tool, {u"-f"_s, u"1"_s, u"-l"_s, u"99"_s, pdf});
    p.waitForFinished(30000);
    QStringList sizes;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The "Pages:" total also starts with "Page", so "size:" is required too. A line such as
        // "Page 1 size: 841.89 x 595.28 pts (A4)" is reduced to "841.89 x 595.28".
        if (line.startsWith(u"Page"_s) && line.contains(u"size:"_s))
            sizes.append(line.section(u"size:"_s, 1).section(u"pts"_s, 0, 0).simplified());
    }
    return sizes;
}

} // namespace

TEST(ReportPreview, OpensOnTheFirstPageAndMovesBetweenPages)
{
    ReportPreview preview(threePages(), u"Recebimentos"_s);
    EXPECT_EQ(preview.windowTitle(), u"Recebimentos"_s);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.lblPagina->text(), u"Página 1 de 3"_s);
    EXPECT_FALSE(actionNamed(preview, "actAnterior")->isEnabled());

    actionNamed(preview, "actProxima")->trigger();
    EXPECT_EQ(preview.lblPagina->text(), u"Página 2 de 3"_s);
    actionNamed(preview, "actUltima")->trigger();
    EXPECT_EQ(preview.pageIndex(), 2);
    EXPECT_EQ(preview.lblPagina->text(), u"Página 3 de 3"_s);
    EXPECT_FALSE(actionNamed(preview, "actProxima")->isEnabled());
    actionNamed(preview, "actAnterior")->trigger();
    EXPECT_EQ(preview.pageIndex(), 1);
    actionNamed(preview, "actPrimeira")->trigger();
    EXPECT_EQ(preview.lblPagina->text(), u"Página 1 de 3"_s);
}

TEST(ReportPreview, ZoomChangesTheScaleOfThePage)
{
    ReportPreview preview(threePages(), u"Zoom"_s);
    preview.resize(800, 600);
    preview.show();
    auto *page = preview.findChild<QWidget *>(u"pnlPagina"_s);
    ASSERT_NE(page, nullptr);
    // Taken at zoom 1.0, as the reference for the comparisons below.
    const int actualWidth = page->width();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);

    actionNamed(preview, "actAumentarZoom")->trigger();
    EXPECT_GT(preview.zoom(), 1.0);
    EXPECT_GT(page->width(), actualWidth);
    // One step up followed by two steps down must end below the starting scale.
    actionNamed(preview, "actDiminuirZoom")->trigger();
    actionNamed(preview, "actDiminuirZoom")->trigger();
    EXPECT_LT(preview.zoom(), 1.0);
    EXPECT_LT(page->width(), actualWidth);

    // Fitting to the window: the whole page fits inside the viewport, the width fills it.
    auto *viewport = page->parentWidget();
    actionNamed(preview, "actPaginaInteira")->trigger();
    EXPECT_LE(page->height(), viewport->height());
    actionNamed(preview, "actLarguraPagina")->trigger();
    // The width may fall short of the viewport by up to a fifth, which leaves room for a border
    // around the page, but must not exceed it.
    EXPECT_GT(page->width(), viewport->width() * 8 / 10);
    EXPECT_LE(page->width(), viewport->width());
}

TEST(ReportPreview, SaveWritesThePdfWhereTheUserChose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportPreview preview(threePages(), u"Folhas"_s);
    // The chosen name has no extension; the file is expected as folhas.pdf, so saving must add it.
    preview.setSaveFileChooser([&dir] { return dir.filePath(u"folhas"_s); });
    actionNamed(preview, "actSalvarPdf")->trigger();
    const QString pdf = dir.filePath(u"folhas.pdf"_s);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(u"Folha 3"_s)) << text.toStdString();
    }

    // Cancelled: nothing written, nothing said.
    tarvo::testing::ScriptedMessages boxes;
    preview.setSaveFileChooser([] { return QString(); });
    preview.saveAsPdf();
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A folder that does not exist: the user reads why.
    preview.setSaveFileChooser([&dir] { return dir.filePath(u"nao/existe/x.pdf"_s); });
    preview.saveAsPdf();
    // The cancelled save left the list empty, so this single message comes from the failed one.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Não foi possível gerar o arquivo PDF"_s));
}

TEST(ReportPreview, ShowPreviewIsModalAndClosesOnEscape)
{
    bool shown = false;
    // ShowPreview blocks in its own event loop, so the check is queued beforehand and runs once
    // that loop starts.
    QTimer::singleShot(0, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *preview = qobject_cast<ReportPreview *>(modal);
        shown = preview && preview->isModal() && preview->pageCount() == 3 &&
                preview->windowState().testFlag(Qt::WindowMaximized);
        // Escape goes to whatever modal window is open, even if it is not a preview; otherwise a
        // wrong window would block the test forever.
        if (modal) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &esc);
        }
    });
    ShowPreview(threePages(), u"Modal"_s);
    EXPECT_TRUE(shown);

    Document seen;
    // No timer closes a window this time: with a hook set, ShowPreview must hand over the document
    // and return by itself.
    setPreviewHook([&seen](const Document &d, const QString &) { seen = d; });
    ShowPreview(threePages(), u"Gancho"_s);
    // The hook refers to the local variable seen, so it has to be cleared before the test ends.
    setPreviewHook({});
    EXPECT_EQ(seen.pages.size(), 3u);
}

TEST(ReportPrinter, PrintsEveryPageOnThePaperOfTheSetupInCopies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"impresso.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setCopyCount(2);
    printDocument(threePages(PageSetup::a4(Orientation::Landscape)), printer);
    ASSERT_TRUE(QFile::exists(pdf));

    const QStringList sizes = pdfPageSizes(pdf);
    if (sizes.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    // The PDF engine makes no copies itself, so both copies are in the file: six pages, A4
    // turned to landscape (842 x 595 points).
    ASSERT_FALSE(printer.supportsMultipleCopies());
    ASSERT_EQ(sizes.size(), 6);
    // A4 is 297 mm long, or 297 / 25.4 * 72 = 841.89 points, so both the cut and the rounded form
    // are accepted. A portrait page would start with 595.
    for (const QString &s : sizes)
        EXPECT_TRUE(s.startsWith(u"841"_s) || s.startsWith(u"842"_s)) << s.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(u"Folha 1"_s), 2);
}

TEST(ReportPrinter, PrintsOnlyThePagesChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"parte.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    // The range counts from 1 and includes both ends, so pages 2 and 3 are printed and page 1 is
    // left out.
    printer.setFromTo(2, 3);
    printDocument(threePages(), printer);
    const QString text = pdfText(pdf);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_FALSE(text.contains(u"Folha 1"_s));
    EXPECT_TRUE(text.contains(u"Folha 2"_s));
    EXPECT_TRUE(text.contains(u"Folha 3"_s));
}

TEST(ReportPrinter, UnknownPrinterNameIsRefusedClearly)
{
    try {
        printDocument(threePages(), u"Impressora Que Nao Existe"_s, 1);
        FAIL() << "no error";
    } catch (const tarvo::Error &e) {
        EXPECT_EQ(e.message(), u"A impressora \"Impressora Que Nao Existe\" não foi encontrada. "
                               "Verifique o nome configurado."_s);
    }
}
