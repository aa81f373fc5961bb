/*
 * Checks the joining of PDF files by TRyPDF::JuntaPDF: the parts are joined in list order, deleted
 * once the result exists, and the result is handed to a viewer. The tests write small real PDFs
 * into a temporary folder, run the merge and read the result back with pdftotext, so they judge
 * the pages and not the bytes. The fixture replaces the viewer with a function that records each
 * URL and gives a chosen answer. That function is installed statically, so SetUp and TearDown must
 * stay paired.
 */
#include "framework/core/errors.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ry_pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

// One A5 page per text, the text alone on it.
void writePart(const QString &path, const QStringList &pageTexts)
{
    Document doc;
    doc.setup = PageSetup::custom(148, 210);
    for (const QString &text : pageTexts) {
        Element element;
        element.text = text;
        element.xMm = 20;
        element.yMm = 20;
        Page page;
        page.elements.push_back(element);
        doc.pages.push_back(page);
    }
    writePdf(doc, path);
}

// The text of every page, in order (pdftotext ends each page with a form feed).
QStringList pageTexts(const QString &pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(u"pdftotext"_s), {pdf, u"-"_s});
    // A failure comes back as a page text that no test expects, so the caller's comparison fails
    // and shows the reason.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {u"pdftotext falhou"_s};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // The form feed after the last page leaves an empty string at the end of the split: "A\fB\f"
    // gives "A", "B" and "".
    pages.removeLast();
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}

class RyPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(dir_.isValid());
        // The lambda reads viewerAnswers_ when it is called, so a test may still change the answer
        // after SetUp has run.
        TRyPDF::setOpener([this](const QUrl &url) {
            opened_.append(url);
            return viewerAnswers_;
        });
    }
    // The installed opener holds a pointer to this fixture and must be dropped before the fixture
    // is destroyed.
    void TearDown() override { TRyPDF::setOpener({}); }

    QString path(const QString &name) const { return dir_.filePath(name); }
    // Parts A (one page), B (two pages) and C (one page).
    QStringList writeParts()
    {
        writePart(path(u"a.pdf"_s), {u"Parte A 1"_s});
        writePart(path(u"b.pdf"_s), {u"Parte B 1"_s, u"Parte B 2"_s});
        writePart(path(u"c.pdf"_s), {u"Parte C 1"_s});
        return {path(u"a.pdf"_s), path(u"b.pdf"_s), path(u"c.pdf"_s)};
    }

    QTemporaryDir dir_;
    QList<QUrl> opened_;
    bool viewerAnswers_ = true;
};

TEST_F(RyPdfTest, PartsAreJoinedInListOrderThenDeletedAndTheResultOpened)
{
    const QStringList parts = writeParts();
    // The result of an earlier run, which must not survive as this run's file.
    writePart(path(u"DANFEs.pdf"_s), {u"Antigo 1"_s, u"Antigo 2"_s});

    // The order C, A, B differs from both the order of writing and the alphabet, so a merge that
    // sorted its input would fail.
    const QStringList order = {parts[2], parts[0], parts[1]};
    const PdfMergeResult result =
        TRyPDF::JuntaPDF(u"DANFEs.pdf"_s, order, dir_.path() + QDir::separator());

    EXPECT_EQ(result.path, path(u"DANFEs.pdf"_s));
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(pageTexts(result.path),
              (QStringList{u"Parte C 1"_s, u"Parte A 1"_s, u"Parte B 1"_s, u"Parte B 2"_s}));
    for (const QString &part : parts)
        EXPECT_FALSE(QFile::exists(part)) << part.toStdString();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.front(), QUrl::fromLocalFile(result.path));
    // No batch file or temporary copy is left beside the result.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{u"DANFEs.pdf"_s});
}

TEST_F(RyPdfTest, APathListedTwiceIsJoinedTwiceAndDeletedOnce)
{
    const QStringList parts = writeParts();
    // A is needed again after C, so no part may be deleted until all of them have been read. B is
    // not in the list and must be left alone.
    TRyPDF::JuntaPDF(u"dois.pdf"_s, {parts[0], parts[2], parts[0]}, dir_.path());
    EXPECT_EQ(pageTexts(path(u"dois.pdf"_s)),
              (QStringList{u"Parte A 1"_s, u"Parte C 1"_s, u"Parte A 1"_s}));
    EXPECT_FALSE(QFile::exists(parts[0]));
    EXPECT_FALSE(QFile::exists(parts[2]));
    EXPECT_TRUE(QFile::exists(parts[1]));
}

TEST_F(RyPdfTest, AFailedMergeLeavesNoResultKeepsEveryPartAndOpensNothing)
{
    struct Case {
        const char *what;
        // Spoils part B, or returns another path in its place.
        std::function<QString(const QString &)> spoil;
        QString outputFolder; // empty: the parts' folder
    };
    const std::vector<Case> cases = {
        {"not a PDF",
         [](const QString &b) {
             QFile f(b);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("isto não é um PDF\n");
             return b;
         },
         {}},
        {"half written",
         [](const QString &b) {
             QFile f(b);
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray whole = f.readAll();
             // A PDF keeps its cross-reference data and trailer at the end, so the first half
             // still begins like a PDF but lacks what a reader needs to find its objects.
             f.resize(whole.size() / 2);
             return b;
         },
         {}},
        {"missing", [](const QString &b) { return b + u".ausente"_s; }, {}},
        {"output folder missing", [](const QString &b) { return b; }, u"pasta-ausente"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the recorded URLs are cleared and the parts written
        // anew, undoing what the previous case did to part B.
        opened_.clear();
        QStringList parts = writeParts();
        parts[1] = c.spoil(parts[1]);
        // The named folder lies inside the temporary one but is not created, which makes writing
        // the result fail while all three parts are intact.
        const QString folder = c.outputFolder.isEmpty() ? dir_.path() : path(c.outputFolder);
        try {
            TRyPDF::JuntaPDF(u"junto.pdf"_s, parts, folder);
            ADD_FAILURE() << "the merge passed";
        } catch (const tarvo::Error &e) {
            // The message names the file at fault.
            const QString culprit = c.outputFolder.isEmpty() ? parts[1] : u"junto.pdf"_s;
            EXPECT_TRUE(e.message().contains(QFileInfo(culprit).fileName()))
                << e.message().toStdString();
        }
        // A and C are untouched in each case, so they must still be there after the failure, with
        // no result file and no call to the viewer.
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(u"junto.pdf"_s)));
        EXPECT_TRUE(QFile::exists(parts[0]));
        EXPECT_TRUE(QFile::exists(parts[2]));
        EXPECT_TRUE(opened_.isEmpty());
    }
}

TEST_F(RyPdfTest, AnEmptyListIsRefused)
{
    EXPECT_THROW(TRyPDF::JuntaPDF(u"vazio.pdf"_s, {}, dir_.path()), tarvo::Error);
    EXPECT_FALSE(QFile::exists(path(u"vazio.pdf"_s)));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(RyPdfTest, AResultNamedLikeOneOfItsPartsIsKept)
{
    const QStringList parts = writeParts();
    // The file a.pdf is both the first part and the result. Its old page must be read before it is
    // replaced, and the deletion of the parts must pass it over.
    TRyPDF::JuntaPDF(u"a.pdf"_s, parts, dir_.path());
    EXPECT_EQ(pageTexts(path(u"a.pdf"_s)),
              (QStringList{u"Parte A 1"_s, u"Parte B 1"_s, u"Parte B 2"_s, u"Parte C 1"_s}));
    EXPECT_FALSE(QFile::exists(parts[1]));
}

TEST_F(RyPdfTest, AViewerThatDoesNotOpenTheResultIsNoFailure)
{
    viewerAnswers_ = false;
    const QStringList parts = writeParts();
    const PdfMergeResult result = TRyPDF::JuntaPDF(u"junto.pdf"_s, parts, dir_.path());
    // The viewer's refusal shows only in the opened flag: the four pages are written and the parts
    // are deleted as after a normal run.
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(pageTexts(result.path).size(), 4);
    EXPECT_FALSE(QFile::exists(parts[0]));
}

// Needs neither the fixture nor pdftotext, so it runs even where the tests above are skipped.
TEST(RyPdf, TheMergeIsLinkedIn)
{
    EXPECT_TRUE(TRyPDF::PDFtkInstalado());
}

} // namespace
