/*
 * Encodes barcodes of each kind, checks the readable text, the symbol sizes and the Portuguese
 * refusals, and then draws them into PDFs and images. validCases supplies data that must be
 * accepted, both to the encoding test and to the label page, so a new entry there also takes room
 * on that page. PDFs are checked by reading their text back with pdftotext, and those checks are
 * skipped where the tool is not installed. Rotation is checked on pixels instead, by comparing
 * runs of dark and light across painted images.
 */
#include "framework/core/errors.h"
#include "framework/report/barcode_render.h"
#include "framework/report/pdf_output.h"
#include "framework/report/page_painter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

struct Case {
    BarcodeType type;
    QString data;
    // Left empty for the QR entries, where the text is not compared.
    QString text; // what zint reports as the symbol's readable text
};

// Interleaved 2 of 5 encodes digits in pairs. These 44 digits make 22 whole pairs, so no padding
// zero is needed and the text equals the data.
const QString kI2of5 = u"23791234500000123451234512345678901234567890"_s;

// The first EAN-13 has 12 digits and gains its check digit: the digits weighted 1, 3, 1, 3 and so
// on add up to 135, and 5 more reach 140. The second already ends in that 5.
std::vector<Case> validCases()
{
    return {
        {BarcodeType::Code128, u"PEDIDO-000123/ABC"_s, u"PEDIDO-000123/ABC"_s},
        {BarcodeType::Ean13, u"789123456789"_s, u"7891234567895"_s},
        {BarcodeType::Ean13, u"7891234567895"_s, u"7891234567895"_s},
        {BarcodeType::Gs1_128, u"[01]07891234567895[10]LOTE1"_s, u"(01)07891234567895(10)LOTE1"_s},
        {BarcodeType::Interleaved2of5, kI2of5, kI2of5},
        {BarcodeType::Qr, u"https://example.com/nfe?chave=3526"_s, QString()},
        {BarcodeType::Qr, u"Conceição Ação — lote 7"_s, QString()},
    };
}

Element barcodeElement(BarcodeType type, const QString &data, double x, double y, double w,
                       double h)
{
    Element e;
    e.kind = ElementKind::Barcode;
    e.barcode = type;
    e.text = data;
    e.xMm = x;
    e.yMm = y;
    e.widthMm = w;
    e.heightMm = h;
    return e;
}

// Returns the message of the refusal, or an empty string if the data was accepted. An empty string
// fails the caller's check of the message's start, so a wrongly accepted case does not go
// unnoticed.
QString expectError(BarcodeType type, const QString &data)
{
    try {
        encodeBarcode(type, data);
    } catch (const tarvo::Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(ReportBarcode, EncodesEachKindWithTheExpectedText)
{
    for (const Case &c : validCases()) {
        SCOPED_TRACE(barcodeTypeName(c.type).toStdString() + " " + c.data.toStdString());
        const EncodedBarcode b = encodeBarcode(c.type, c.data);
        EXPECT_GT(b.rectangles, 0);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(b.text, c.text);
        }
    }
}

TEST(ReportBarcode, RefusesInvalidDataInPortuguese)
{
    // The data fail for different reasons: 7891234567890 ends in 0 where the check digit is 5,
    // 78912A456789 has the right length but a letter, and [01]123 is too short for the 14 digits
    // that identifier takes.
    const struct {
        BarcodeType type;
        QString data;
        QString reason;
    } cases[] = {
        {BarcodeType::Ean13, u"7891234567890"_s, u"o dígito verificador não confere"_s},
        {BarcodeType::Ean13, u"78912A456789"_s, u"informe 12 ou 13 dígitos numéricos"_s},
        {BarcodeType::Ean13, u"12345"_s, u"informe 12 ou 13 dígitos numéricos"_s},
        {BarcodeType::Interleaved2of5, u"1234-5678"_s, u"aceita apenas dígitos numéricos"_s},
        {BarcodeType::Code128, u"Ação"_s, u"aceita apenas caracteres ASCII, sem acentos"_s},
        {BarcodeType::Gs1_128, u"07891234567895"_s, u"identificador de aplicação"_s},
        {BarcodeType::Gs1_128, u"[01]0789123456789X"_s, u"não são válidos"_s},
        {BarcodeType::Gs1_128, u"[01]07891234567890"_s, u"não são válidos"_s},
        {BarcodeType::Gs1_128, u"[01]123"_s, u"não são válidos"_s},
        {BarcodeType::Qr, QString(), u"o conteúdo está vazio"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        const QString message = expectError(c.type, c.data);
        EXPECT_TRUE(
            message.startsWith(u"Código de barras "_s + barcodeTypeName(c.type) + u" inválido"_s))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
    }
}

TEST(ReportBarcode, ManifestOptionsSetTheQrLevelAndMarkAndKeepTheKeyInSetC)
{
    const QString chave = u"43250312345678000195580010000001201000001209"_s;
    const QString url =
        u"https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe="_s + chave + u"&tpAmb=2"_s;
    BarcodeOptions m;
    m.qrErrorCorrection = 2;
    m.utf8ByteOrderMark = true;
    const QByteArray bytes = barcodePayload(BarcodeType::Qr, url, m);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark takes three bytes, and the data must follow it unchanged. Without the option, the
    // payload is the plain UTF-8 text.
    EXPECT_EQ(bytes.mid(3), url.toUtf8());
    EXPECT_EQ(barcodePayload(BarcodeType::Qr, url), url.toUtf8());

    // A stronger level takes a larger symbol for the same data.
    int lado[5] = {};
    // The level is used as the index, so element 0 of the array stays unused.
    for (int nivel = 1; nivel <= 4; ++nivel) {
        BarcodeOptions o = m;
        o.qrErrorCorrection = nivel;
        lado[nivel] = encodeBarcode(BarcodeType::Qr, url, o).modules;
    }
    // QR symbols grow in steps, so two neighbouring levels may share a size. A strict increase is
    // therefore asked only between levels 2 and 4.
    EXPECT_LE(lado[1], lado[2]);
    EXPECT_LT(lado[2], lado[4]);
    EXPECT_EQ(encodeBarcode(BarcodeType::Qr, url, m).modules, lado[2]);

    // 44 digits in set C: start, 22 pairs, check character (11 modules each) and stop (13).
    BarcodeOptions c;
    c.code128SetC = true;
    EXPECT_EQ(encodeBarcode(BarcodeType::Code128, chave, c).modules, 11 * 24 + 13);
    for (const QString &data : {u"12345"_s, u"12AB"_s}) {
        try {
            // Must throw: five digits leave one without a pair, and letters do not exist in set C.
            // Reaching the next line is the failure.
            encodeBarcode(BarcodeType::Code128, data, c);
            ADD_FAILURE() << data.toStdString();
        } catch (const tarvo::Error &e) {
            EXPECT_TRUE(
                e.message().contains(u"o conjunto C aceita apenas um número par de dígitos"_s))
                << e.message().toStdString();
        }
    }
}

TEST(ReportBarcode, LabelPageWithEveryKindRendersToPdf)
{
    Document doc;
    doc.setup = PageSetup::custom(100, 190).margins(3, 3, 3, 3);
    Page page;
    // Elements are stacked with 4 mm between them: five linear codes take 5 x 22 mm and two QR
    // codes 2 x 34 mm, so the caption lands at 5 + 110 + 68 = 183 on a page of 190 mm. Another
    // entry in validCases needs a taller page.
    double y = 5;
    for (const Case &c : validCases()) {
        const double h = c.type == BarcodeType::Qr ? 30 : 18;
        page.elements.push_back(barcodeElement(c.type, c.data, 5, y, 90, h));
        y += h + 4;
    }
    // The kind is left at its default, which prints as text, as the search for the caption below
    // confirms.
    Element caption;
    caption.text = u"Etiqueta de expedição"_s;
    caption.xMm = 5;
    caption.yMm = y;
    page.elements.push_back(caption);
    doc.pages.push_back(page);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"etiqueta.pdf"_s);
    writePdf(doc, pdf, u"Etiqueta"_s);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);

    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Spaces are removed because extracted text may have gaps between characters. The caption is
    // therefore searched for without spaces too.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
    // The human-readable lines printed under the bars.
    EXPECT_TRUE(text.contains(u"7891234567895"_s.mid(1, 6))) << text.toStdString();
    EXPECT_TRUE(text.contains(kI2of5)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Etiquetadeexpedição"_s)) << text.toStdString();
}

TEST(ReportBarcode, ABarcodeWithoutTextDrawsNoLineUnderItsBars)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // The run with text is the control: it shows that the line can be found when it is drawn, so
    // its absence in the other run means something.
    for (const bool comTexto : {true, false}) {
        Document doc;
        doc.setup = PageSetup::custom(100, 40).margins(3, 3, 3, 3);
        Page page;
        page.elements.push_back(
            barcodeElement(BarcodeType::Gs1_128, u"[01]07891234567895[10]LOTE1"_s, 5, 5, 90, 20));
        page.elements.back().barcodeText = comTexto;
        doc.pages.push_back(page);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"gs1.pdf"_s);
        writePdf(doc, pdf);
        QProcess p;
        p.start(pdftotext, {pdf, u"-"_s});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
        EXPECT_EQ(text.contains(u"(01)07891234567895(10)LOTE1"_s), comTexto) << text.toStdString();
    }
}

TEST(ReportBarcode, InvalidBarcodeLeavesNoFile)
{
    Document doc;
    doc.setup = PageSetup::custom(60, 40);
    Page page;
    page.elements.push_back(barcodeElement(BarcodeType::Ean13, u"7891234567890"_s, 2, 2, 50, 20));
    doc.pages.push_back(page);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"ruim.pdf"_s);
    // The wrong check digit is found only while the page is being written, so this covers a
    // failure partway through: neither the target nor a file with .tmp added may remain.
    EXPECT_THROW(writePdf(doc, pdf), tarvo::Error);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + u".tmp"_s));
}

namespace {

// The dark pixels met along a straight run of the image, one flag per pixel.
std::vector<bool> darkRun(const QImage &image, QPoint from, QPoint step, int count)
{
    std::vector<bool> out;
    for (int i = 0; i < count; ++i, from += step)
        out.push_back(qGray(image.pixel(from)) < 128);
    return out;
}

int mismatches(const std::vector<bool> &a, const std::vector<bool> &b)
{
    int n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i] ? 1 : 0;
    // Pixels that only the longer run has count as mismatches, so runs of 400 and 398 differ by at
    // least 2.
    return n + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

// One EAN-13 without its text line painted at 10 pixels a millimetre in a box of w x h mm.
QImage paintedEan(int rotation, double w, double h)
{
    QImage image(int(w * 10), int(h * 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    Page page;
    page.elements.push_back(barcodeElement(BarcodeType::Ean13, u"789123456789"_s, 0, 0, w, h));
    // The text line is switched off so that its digits add no dark pixels to the runs being
    // compared.
    page.elements.back().barcodeText = false;
    page.elements.back().rotationDeg = rotation;
    QPainter p(&image);
    paintPage(p, page, 10.0);
    // Painting is ended before the image is handed back, so no painter is still active on it.
    p.end();
    return image;
}

} // namespace

TEST(ReportBarcode, ATurnedBarcodeReadsAlongItsBoxsHeight)
{
    // Upright, the bars are read left to right across a 40 x 12 mm box.
    const QImage upright = paintedEan(0, 40, 12);
    // Reads the full width, 400 pixels, at mid-height of the 120-pixel image. This is the
    // reference for the turned symbols.
    const std::vector<bool> reading = darkRun(upright, {0, 60}, {1, 0}, 400);
    const int bars = static_cast<int>(std::count(reading.begin(), reading.end(), true));
    // Guards against an empty or wholly black image, which would match any other of its kind.
    ASSERT_GT(bars, 100);
    ASSERT_LT(bars, 300);
    std::vector<bool> backwards(reading.rbegin(), reading.rend());
    // The two directions have to differ clearly, or a symbol turned the wrong way round would pass
    // the comparison below.
    ASSERT_GT(mismatches(reading, backwards), 40) << "the symbol must not read the same both ways";

    const struct {
        int rotation;
        QPoint start; // where the reading starts in the 12 x 40 mm box
        QPoint step;
    } cases[] = {
        {90, {60, 399}, {0, -1}}, // from the bottom up
        {270, {60, 0}, {0, 1}},   // from the top down
    };
    for (const auto &c : cases) {
        const QImage turned = paintedEan(c.rotation, 12, 40);
        const std::vector<bool> along = darkRun(turned, c.start, c.step, 400);
        // Allows fewer than 12 of 400 pixels to differ, for bar edges that round differently when
        // turned. Reading from the wrong end would give more than 40.
        EXPECT_LT(mismatches(along, reading), 12) << c.rotation;
        // Across the box every pixel of a row lies on the same bar or space.
        const std::vector<bool> across = darkRun(turned, {5, 200}, {1, 0}, 110);
        // The run covers x 5 to 114 of 120 and so stays off the edges. Bars that were not turned
        // would alternate along it.
        EXPECT_TRUE(std::all_of(across.begin(), across.end(), [&](bool d) { return d == across[0]; }))
            << c.rotation;
    }
}
