/*
 * Loads the order's rows, builds the document once and sends it to a single destination: the PDF
 * when a path is given, otherwise the printer.
 */
#include "sales/ui/impressao_grafica_pedido_print.h"

#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_printer.h"
#include "sales/impressao_grafica_pedido.h"

namespace tarvo::sales {

void EmitePedidoGrafico(db::Database &db, int empresa, int pedido, const QString &modelo,
                        const QString &usuario, const QString &impressora, const QString &pdfPath)
{
    const db::RowSet dados = CarregaDadosPedido(db, empresa, pedido);
    // Leaves before `modelo` is used, so an order without rows never reaches the design.
    if (dados.isEmpty())
        return;
    const report::Document documento = MontaPedidoGrafico(modelo, dados, usuario);
    if (!pdfPath.isEmpty()) {
        report::writePdf(documento, pdfPath, QStringLiteral("Pedido de Venda %1").arg(pedido));
        return;
    }
    report::printDocument(documento, impressora);
}

} // namespace tarvo::sales
