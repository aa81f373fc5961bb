#include "catalogue/ui/shelf_price_labels_print.h"

#include "catalogue/shelf_price_labels.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_printer.h"

namespace tarvo::catalogue {

void EmiteEtiquetasPreco(db::Database &db, db::Dataset &produtos, int empresa, int usuario,
                         const QString &pdfPath)
{
    const report::Document labels = ImprimeEtiquetasPreco(db, produtos);
    if (labels.pages.empty())
        return;
    if (!pdfPath.isEmpty())
        report::writePdf(labels, pdfPath, QStringLiteral("Etiquetas de preço"));
    else
        report::printDocument(labels, ImpressoraEtiquetasUsuario(db, empresa, usuario));
}

} // namespace tarvo::catalogue
