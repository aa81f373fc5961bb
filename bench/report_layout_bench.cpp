// Laying out a 10,000-line band report with one group level (page header, group header and
// footer with sums, shaded detail rows, summary, page footer) and writing it to PDF.
// Times the layout alone and the layout plus the PDF.

#include "bench/smoke.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace tarvo::report;

namespace {

const int lineCount = tarvo::bench::smokeOr(10000, 100);
constexpr int linesPerGroup = 40;

BandReport benchReport()
{
    BandReport r(PageSetup::a4().margins(10, 10, 10, 10));
    Font bold;
    bold.bold = true;
    r.pageHeader()
        .height(10)
        .text(0, 0, QStringLiteral("Distribuidora Confiança Ltda."), bold)
        .pageNumber(150, 0, 40, QStringLiteral("Página %1 de %2"))
        .line(0, 8, 190, 8);
    r.title().height(8).text(0, 1, QStringLiteral("Recebimentos por Fornecedor"), bold,
                             Align::Center, 190);
    r.setGroup(QStringLiteral("FORNECEDOR"));
    r.groupHeader().height(6).field(0, 1, 100, QStringLiteral("FORNECEDOR"), QString(), Align::Left,
                                    bold);
    r.detail()
        .height(5)
        .shade(0, 0, 190, 5, true)
        .field(5, 0.5, 30, QStringLiteral("DOC"))
        .field(40, 0.5, 25, QStringLiteral("DATA"))
        .field(70, 0.5, 70, QStringLiteral("HISTORICO"))
        .field(150, 0.5, 40, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), Align::Right);
    r.groupFooter()
        .height(6)
        .text(100, 1, QStringLiteral("Total do fornecedor"))
        .sum(150, 1, 40, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), bold);
    r.summary()
        .height(8)
        .box(0, 0, 190, 7)
        .text(100, 2, QStringLiteral("Total geral"), bold)
        .sum(150, 2, 40, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), bold);
    r.pageFooter().height(6).pageNumber(150, 1, 40, QStringLiteral("Página %1"));
    return r;
}

Document layOut(const BandReport &report)
{
    ReportRun run(report);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < lineCount; ++i) {
        run.addRow(
            {{QStringLiteral("FORNECEDOR"),
              QStringLiteral("Fornecedor %1").arg(i / linesPerGroup, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("DOC"), QStringLiteral("NF %1").arg(100000 + i)},
             {QStringLiteral("DATA"), start.addDays(i % 365)},
             {QStringLiteral("HISTORICO"), QStringLiteral("Recebimento de mercadoria")},
             {QStringLiteral("VALOR"), 10.0 + (i % 997) * 1.37}});
    }
    return run.finish();
}

void Layout(benchmark::State &state)
{
    const BandReport report = benchReport();
    for (auto _ : state) {
        Document doc = layOut(report);
        benchmark::DoNotOptimize(doc);
    }
}

void LayoutAndPdf(benchmark::State &state)
{
    const BandReport report = benchReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        const Document doc = layOut(report);
        writePdf(doc, path, QStringLiteral("Bench"));
        state.counters["pages"] = static_cast<double>(doc.pages.size());
    }
}

BENCHMARK(Layout)->Unit(benchmark::kMillisecond)->Repetitions(tarvo::bench::smokeOr(3, 1));
BENCHMARK(LayoutAndPdf)->Unit(benchmark::kMillisecond)->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    // QPdfWriter needs a QGuiApplication; there is no display here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BandReport report = benchReport();
    QTemporaryDir dir;
    const auto begin = std::chrono::steady_clock::now();
    const Document doc = layOut(report);
    writePdf(doc, dir.filePath(QStringLiteral("once.pdf")));
    const auto end = std::chrono::steady_clock::now();
    std::printf("%d lines, %zu pages: layout + PDF in %.0f ms\n", lineCount, doc.pages.size(),
                std::chrono::duration<double, std::milli>(end - begin).count());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
