/*
 * Binds the order's note and label services to the program's connection, company and user, and
 * supplies the callbacks that choose between preview, printer and PDF. The label functions hand
 * their `saida` on unchanged, so a caller can swap the printer for another output without touching
 * how the labels are built.
 */
#include "sales/ui/impressoes_lista_pedidos.h"

#include "framework/db/ry_application_context.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "sales/etiquetas_gs1_128.h"
#include "sales/etiquetas_miudezas_volumes.h"
#include "sales/impressao_pedido.h"
#include "sales/nota_promissoria_pedido.h"
#include "sales/ui/variantes_pedido.h"

#include <QDir>

namespace tarvo::sales {

void ImprimeNotaPromissoriaPedido(int pedido)
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // An order that yields no context prints no note and gives no message here. The inner call is
    // the overload that takes the context, not a recursion.
    if (const std::optional<ContextoImpressaoPedido> ctx =
            ContextoImpressaoDoPedido(db, db::currentCompany(), pedido, usuario.userCode))
        ImprimeNotaPromissoriaPedido(*ctx);
}

SaidaEtiqueta SaidaImpressoraEtiqueta()
{
    return [](const report::Document &etiqueta, const QString &impressora) {
        report::printDocument(etiqueta, impressora);
    };
}

logistics::DestinosEtiqueta DestinosEtiquetaPadrao(const QString &pastaPdf, const QString &nomePdf)
{
    logistics::DestinosEtiqueta d;
    d.tela = [](const report::Document &etiquetas, const QString &titulo) {
        report::ShowPreview(etiquetas, titulo);
    };
    // Captures copies of the folder, the file name and the printer callback, so it stays usable
    // after this function has returned.
    d.impressora = [pastaPdf, nomePdf, saida = SaidaImpressoraEtiqueta()](
                       const report::Document &etiquetas, const QString &impressora) {
        // A named printer wins even when a folder is given. Printer "" with folder "out" writes
        // the PDF, while "" with no folder reaches the default printer.
        if (!impressora.isEmpty() || pastaPdf.isEmpty()) {
            saida(etiquetas, impressora);
            return;
        }
        QDir().mkpath(pastaPdf);
        report::writePdf(etiquetas, QDir(pastaPdf).filePath(nomePdf), nomePdf);
    };
    return d;
}

void ImprimeEtiquetasMiudezas(int pedido, const SaidaEtiqueta &saida)
{
    ImprimeEtiquetasMiudezas(db::TRyApplicationContext::ADOConnection(), pedido, saida);
}

void ImprimeEtiquetasVolumes(int pedido, bool pedidoPeloMenu, const SaidaEtiqueta &saida)
{
    // Whether the picking window is open is looked up at each call, so the service gets the state
    // of that moment.
    ImprimeEtiquetasVolumesSepAut(db::TRyApplicationContext::ADOConnection(), pedido,
                                  pedidoPeloMenu,
                                  JanelaPedidoAberta(QStringLiteral("TfrmSepAutPedVda")) != nullptr,
                                  saida);
}

void ImprimeEtiquetasGS1128(int pedido, const SaidaEtiqueta &saida)
{
    ImprimeEtiquetasGS1128(db::TRyApplicationContext::ADOConnection(), pedido, saida);
}

} // namespace tarvo::sales
