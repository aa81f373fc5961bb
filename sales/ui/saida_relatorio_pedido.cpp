/*
 * Installs the callback that sends each report layout to the preview, a PDF or the printer, and
 * records the PDFs for the innermost living collector.
 */
#include "sales/ui/saida_relatorio_pedido.h"

#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/ui/frm_imprime_pedidos.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::sales {

namespace {

ColetaPdfsPedido *coletaAtual = nullptr;

} // namespace

// Collectors nest like a stack and must end in reverse order of creation; an outer one receives
// none of the inner one's files.
ColetaPdfsPedido::ColetaPdfsPedido() : anterior_(coletaAtual) { coletaAtual = this; }

ColetaPdfsPedido::~ColetaPdfsPedido() { coletaAtual = anterior_; }

void InstalaSaidaRelatorioPedido()
{
    DefineSaidaRelatorioPedido([](const report::Document &d, const SaidaRelatorioPedido &s) {
        // The dialog's choice counts only for output that came from it; otherwise 0 leads to the
        // printer.
        const int forma = s.escolhaDoIntervalo ? TfrmImprimePedidos::FormaImpressaoPedido() : 0;
        if (forma == 1) {
            report::ShowPreview(d, s.documento);
        } else if (forma == 2) {
            QDir().mkpath(QFileInfo(s.pdf).absolutePath());
            report::writePdf(d, s.pdf, s.documento);
            // Reached only after writePdf returns, so a file whose writing threw is not listed.
            if (coletaAtual)
                coletaAtual->pdfs_ << QFileInfo(s.pdf).absoluteFilePath();
        } else {
            report::printDocument(d, s.impressora, s.copias);
        }
    });
}

} // namespace tarvo::sales
