#include "framework/report/ui/report_printer.h"

#include "framework/core/errors.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/chart_view.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace tarvo::report {

namespace {

// Printers take the paper in its portrait size turned to landscape, not a wide page.
QPageLayout layoutOf(const PageSetup &setup)
{
    const bool landscape = setup.widthMm > setup.heightMm;
    const QSizeF portrait(std::min(setup.widthMm, setup.heightMm),
                          std::max(setup.widthMm, setup.heightMm));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

void printDocument(const Document &pages, QPrinter &printer)
{
    Document document = pages;
    drawCharts(document);
    checkBarcodes(document);
    // The page model places everything from the paper's corner; its margins are in the layout.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(document.setup));
    const QString name =
        printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    // Devices that cannot make copies themselves get the pages repeated.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(name));
    const double unitsPerMm = printer.resolution() / 25.4;
    // The pages chosen in the print dialog (numbered from 1), or all of them.
    const int count = static_cast<int>(document.pages.size());
    int from = 1;
    int to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = from; number <= to; ++number) {
            const Page &page = document.pages[static_cast<std::size_t>(number - 1)];
            if (!first && !printer.newPage()) {
                painter.end();
                throw Error(QStringLiteral("A impressão em \"%1\" foi interrompida.").arg(name));
            }
            first = false;
            paintPage(painter, page, unitsPerMm);
        }
    }
    if (!painter.end())
        throw Error(QStringLiteral("Não foi possível concluir a impressão em \"%1\".").arg(name));
}

void printDocument(const Document &document, const QString &printerName, int copies)
{
    QPrinterInfo info;
    if (printerName.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw Error(QStringLiteral("Nenhuma impressora padrão está configurada neste "
                                       "computador."));
    } else {
        info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull())
            throw Error(QStringLiteral("A impressora \"%1\" não foi encontrada. Verifique o nome "
                                       "configurado.")
                            .arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, copies));
    printDocument(document, printer);
}

} // namespace tarvo::report
