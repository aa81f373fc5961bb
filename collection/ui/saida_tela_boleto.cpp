/*
 * Builds the preview and print callbacks for boletos and hands both to DefineSaidaTela, which
 * keeps this layer's widgets out of the code that calls them.
 */
#include "collection/ui/saida_tela_boleto.h"

#include "collection/ry_boleto_fc_fr.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tarvo::collection {

void InstalaSaidaTelaBoleto()
{
    SaidaTelaBoleto saida;
    saida.preview = [](const report::Document &documento, const QString &titulo) {
        report::ShowPreview(documento, titulo);
    };
    saida.imprime = [](const report::Document &documento, const QString &impressora,
                       bool dialogo) {
        if (!dialogo) {
            report::printDocument(documento, impressora);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        if (!impressora.isEmpty())
            printer.setPrinterName(impressora);
        // The dialog starts on the requested printer, and the user's choices stay in that printer
        // object; cancelling prints nothing and raises no error.
        QPrintDialog dialog(&printer);
        if (dialog.exec() == QDialog::Accepted)
            report::printDocument(documento, printer);
    };
    DefineSaidaTela(std::move(saida));
}

} // namespace tarvo::collection
