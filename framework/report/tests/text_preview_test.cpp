/*
 * Checks how a raw printer buffer becomes preview pages. textPreviewPages splits the bytes into
 * pages of lines, and TextPreviewDocument lays such lines out on sheets under a header, going on
 * to another sheet when a page is too long.
 */
#include "framework/report/text_preview.h"

#include <gtest/gtest.h>

using namespace tarvo::report;
using namespace Qt::StringLiterals;

namespace {

TEST(TextPreview, CarriageReturnsStartLinesAndFormFeedsStartPages)
{
    // An empty buffer still gives one page, without lines. Two carriage returns in a row give an
    // empty line, and the byte 0xC9 is read as É.
    const struct {
        QByteArray buffer;
        std::vector<QStringList> pages;
    } casos[] = {
        {QByteArray(), {QStringList()}},
        {"\rA\rB", {{u"A"_s, u"B"_s}}},
        {"\rA\r\rB\x0c\rC", {{u"A"_s, QString(), u"B"_s}, {u"C"_s}}},
        // A form feed at the end opens no empty page.
        {"\rA\x0c", {{u"A"_s}}},
        // Printer codes stay in the text; Windows-1252 is read back.
        {"\r\x0fOBS\x12\r\xc9", {{u"\x0fOBS\x12"_s, u"É"_s}}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(textPreviewPages(c.buffer), c.pages) << c.buffer.toStdString();
}

TEST(TextPreview, ALongPageContinuesOnTheNextSheetUnderTheHeader)
{
    QByteArray buffer;
    for (int i = 1; i <= 100; ++i)
        buffer += "\rLINHA " + QByteArray::number(i);
    buffer += "\x0c\rFIM";
    const Document d =
        TextPreviewDocument(buffer, {u":: ERP - Tarvo ::"_s, u"Romaneio de Separação "_s,
                                     QDateTime(QDate(2026, 3, 4), QTime(8, 0))});
    // The 100 lines fill two sheets and the form feed opens the third for FIM, so sheets are
    // numbered through: FIM is on page 3 although it is the buffer's second page.
    ASSERT_EQ(d.pages.size(), 3u);
    int linhas = 0;
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        bool pagina = false;
        for (const Element &e : d.pages[p].elements) {
            linhas += e.text.startsWith(u"LINHA "_s) ? 1 : 0;
            pagina = pagina || e.text == u"Página : %1"_s.arg(p + 1);
            // Lines never wrap: each keeps its monospace text whole.
            if (e.text.startsWith(u"LINHA "_s)) {
                EXPECT_EQ(e.font.family, u"DejaVu Sans Mono"_s);
            }
        }
        EXPECT_TRUE(pagina) << p;
    }
    // Counting over all sheets shows that no line is lost or printed twice where the page breaks.
    EXPECT_EQ(linhas, 100);
    EXPECT_EQ(d.pages[2].elements.back().text, u"FIM"_s);
}

} // namespace
