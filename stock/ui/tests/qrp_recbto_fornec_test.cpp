#include "stock/ui/qrp_recbto_fornec.h"

#include "framework/report/page_dump.h"
#include "framework/report/pdf_output.h"
#include "framework/testing/golden_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

// Two products: rice received twice (one entry on the first of March, one internal movement
// on the last day), beans once.
db::RowSet twoProducts()
{
    db::RowSet rows;
    rows.columns = {u"DESCRICAO"_s, u"COD_PROD"_s, u"UNID"_s,      u"DATA"_s,
                    u"LANC"_s,      u"TIPO"_s,     u"DOC"_s,       u"QTD"_s,
                    u"VRUNIT"_s,    u"VR_TOTAL"_s, u"PESO_BRUTO"_s};
    const QDateTime first(QDate(2026, 3, 1), QTime(8, 0));
    const QDateTime last(QDate(2026, 3, 31), QTime(23, 30));
    rows.rows = {
        {u"ARROZ TIPO 1"_s, u"1"_s, u"KG"_s, first, 1, u"NF"_s, 501, 1000.0, 5.0, 5000.0, 1020.0},
        {u"ARROZ TIPO 1"_s, u"1"_s, u"KG"_s, last, 2, u"PD"_s, 502, 2.5, 6.12345, 15.31, 2.55},
        {u"FEIJÃO CARIOCA"_s, u"2"_s, u"UN"_s, first, 1, u"NF"_s, 501, 3.0, 4.5, 13.5, 1.5},
    };
    return rows;
}

RecbtoFornecLabels labels()
{
    return {u":: Distribuidora Confiança Ltda.::"_s, u"10-ALFA ALIMENTOS"_s,
            u"de 01/03/2026 até 31/03/2026"_s, QDate(2026, 4, 2)};
}

} // namespace

TEST(TqrpRecbtoFornec, PagesMatchTheExpectedDump)
{
    const report::Document doc = ImprimeRecbtoFornec(twoProducts(), labels());
    EXPECT_EQ(doc.setup.widthMm, 210.0);
    EXPECT_EQ(doc.setup.heightMm, 297.0);
    ASSERT_EQ(doc.pages.size(), 1u);
    tarvo::testing::expectMatchesGolden(report::dumpPages(doc),
                                        QStringLiteral(TARVO_TEST_DATA "/recbto_fornec_pages.txt"));
}

TEST(TqrpRecbtoFornec, GroupFootersAverageTheUnitValueAndSumEachProduct)
{
    const QString dump = report::dumpPages(ImprimeRecbtoFornec(twoProducts(), labels()));
    // Rice: average of 5.00 and 6.12345; sums of quantity, value and weight.
    for (const QString &text : {u"text Vr.Med."_s, u"text 5,56\n"_s, u"text 1.002,500\n"_s,
                                u"text 5.015,31\n"_s, u"text 1.022,550\n"_s,
                                // Beans alone: its own values.
                                u"text 4,50\n"_s, u"text 3,000\n"_s, u"text 13,50\n"_s,
                                // The report's totals.
                                u"text Total Geral"_s, u"text 1.005,500\n"_s, u"text 5.028,81\n"_s,
                                u"text 1.024,050\n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
}

TEST(TqrpRecbtoFornec, PdfTextHasHeadersGroupsAndTotal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"recbto.pdf"_s);
    report::writePdf(ImprimeRecbtoFornec(twoProducts(), labels()), pdf, RecbtoFornecTitulo());
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &expected :
         {u":: Recebimentos por Fornecedor - Período ::"_s, u"Distribuidora Confiança"_s,
          u"10-ALFA ALIMENTOS"_s, u"de 01/03/2026 até 31/03/2026"_s, u"Página 1 de 1"_s,
          u"Peso Bruto"_s, u"FEIJÃO CARIOCA"_s, u"31/03/2026"_s, u"Total Geral"_s, u"5.028,81"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
}
