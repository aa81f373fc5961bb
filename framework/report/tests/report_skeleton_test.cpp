// The report side of the window templates: the report skeleton of the report filter windows
// and the positioned text of the text reports, both on the report layer.

#include "framework/report/canvas.h"
#include "framework/report/page_dump.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/golden_file.h"
#include "framework/ui/frm_temp_rel.h"
#include "framework/ui/screen_helpers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The date, company and numbering are fixed because the golden file holds their printed form; a
// value taken from the clock would change the dump on every run. Rows count from 1, so skeleton(2)
// gives {"1", "Produto 1"} and {"2", "Produto 2"}.
TRelatorioModelo skeleton(int rows)
{
    TRelatorioModelo r;
    r.empresa = u"Distribuidora Exemplo Ltda"_s;
    r.emissao = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 30));
    for (int i = 1; i <= rows; ++i)
        r.linhas.append({QString::number(i), u"Produto %1"_s.arg(i)});
    return r;
}

} // namespace

TEST(ReportSkeleton, HeaderTitlesColumnsRowsAndPageNumbers)
{
    tarvo::testing::expectMatchesGolden(report::dumpPages(MontaRelatorioModelo(skeleton(2))),
                                        QStringLiteral(TARVO_TEST_DATA "/report_skeleton.txt"));
}

TEST(ReportSkeleton, LongListsRepeatTheHeaderOnEveryPage)
{
    const report::Document doc = MontaRelatorioModelo(skeleton(150));
    // Two pages are the least that can show a repeated header, and the search for page 2 in the
    // PDF text below relies on it too.
    ASSERT_GE(doc.pages.size(), 2u);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        QStringList texts;
        for (const report::Element &e : doc.pages[p].elements)
            texts.append(e.text);
        // Pages are numbered from 1 while p counts from 0: on the first of three pages this is
        // "Página 1 de 3".
        const QString number = u"Página %1 de %2"_s.arg(p + 1).arg(doc.pages.size());
        EXPECT_EQ(texts.count(number), 2) << p; // header and footer
        EXPECT_TRUE(texts.contains(u"Emissão : 09/03/2026 14:05:30"_s));
        EXPECT_TRUE(texts.contains(u"[ Título do Relatório 2 ]"_s));
        EXPECT_TRUE(texts.contains(u"Coluna 2"_s));
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"rel.pdf"_s);
    // The PDF is made from the same 150 rows, so its page count must agree with the document laid
    // out in memory.
    EXPECT_EQ(GeraRelatorioPdf(pdf, skeleton(150)), static_cast<int>(doc.pages.size()));
    // The tool is looked up after the checks that can do without it, so those still run on a
    // machine where the rest is skipped.
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(tool, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u":: ERP - Tarvo ::"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Produto 150"_s));
    EXPECT_TRUE(text.contains(u"Página 2 de %1"_s.arg(doc.pages.size())));
}

TEST(ReportSkeleton, ImprimeTextoRaveOnTheCanvasPutsTheBaselineOnTheLine)
{
    report::Canvas canvas(report::PageSetup::a4());
    ImprimeTextoRave(canvas, u"TOTAL"_s, true, 50, 20, 12, u"DejaVu Sans"_s, QColor(Qt::red));
    ASSERT_EQ(canvas.document().pages.size(), 1u);
    const report::Element &e = canvas.document().pages[0].elements.at(0);
    EXPECT_EQ(e.text, u"TOTAL"_s);
    EXPECT_EQ(e.xMm, 20.0);
    EXPECT_TRUE(e.font.bold);
    EXPECT_EQ(e.font.pointSize, 12.0);
    EXPECT_EQ(e.font.family, u"DejaVu Sans"_s);
    EXPECT_EQ(e.font.colour, QColor(Qt::red));
    // The element keeps the top of its text, so the baseline is that top plus the font's ascent.
    // The sum may carry a rounding error, hence the tolerance around the 50 passed in.
    EXPECT_NEAR(e.yMm + report::ascentMm(e.font), 50.0, 1e-9);
}
