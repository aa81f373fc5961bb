/*
 * Chooses where a user's volume labels go: to the printer set for the user or, when there is none,
 * to a PDF in the given folder or the documents folder.
 */
#include "sales/ui/etiquetas_volume.h"

#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_printer.h"

#include <QDir>
#include <QStandardPaths>

namespace tarvo::sales {

SaidaEtiquetasVolume SaidaEtiquetasVolumeUsuario(db::Database &db, const QString &pastaPdf)
{
    const QString impressora = UsuarioEtiquetaVolume::atual(db).impressora;
    const QString pasta = pastaPdf.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : pastaPdf;
    // Printer and folder are captured by value, so the function can outlive this call and keeps
    // the choice made when it was created.
    return [impressora, pasta](const report::Document &etiquetas, int order) {
        if (!impressora.isEmpty()) {
            report::printDocument(etiquetas, impressora);
            return;
        }
        QDir().mkpath(pasta);
        // Order 123 gives etiquetas-volume-123.pdf, so printing the same order again targets the
        // same file.
        report::writePdf(etiquetas,
                         QDir(pasta).filePath(QStringLiteral("etiquetas-volume-%1.pdf").arg(order)),
                         QStringLiteral("Etiquetas de volume"));
    };
}

void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos, const QString &pastaPdf)
{
    ImprimeEtiquetasVolumePedido(db, pedidos, SaidaEtiquetasVolumeUsuario(db, pastaPdf));
}

} // namespace tarvo::sales
