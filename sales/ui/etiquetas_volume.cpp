#include "sales/ui/etiquetas_volume.h"

#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_printer.h"
#include "sales/volumes_pedido.h"

#include <QDir>
#include <QStandardPaths>

namespace tarvo::sales {

void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos, const QString &pastaPdf)
{
    const QString impressora = UsuarioEtiquetaVolume::atual(db).impressora;
    const QString pasta = pastaPdf.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : pastaPdf;
    ImprimeEtiquetasVolumePedido(db, pedidos, [&](const report::Document &etiquetas, int order) {
        if (!impressora.isEmpty()) {
            report::printDocument(etiquetas, impressora);
            return;
        }
        QDir().mkpath(pasta);
        report::writePdf(etiquetas,
                         QDir(pasta).filePath(QStringLiteral("etiquetas-volume-%1.pdf").arg(order)),
                         QStringLiteral("Etiquetas de volume"));
    });
}

} // namespace tarvo::sales
