#include "sales/ui/saida_relatorio_pedido.h"

#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/window_opener.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/frm_imprime_pedidos.h"
#include "sales/ui/janelas_presenca_pedidos.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::sales {

void InstalaSaidaRelatorioPedido()
{
    DefineSaidaRelatorioPedido([](const report::Document &d, const SaidaRelatorioPedido &s) {
        if (s.paraEmail)
            if (auto *email =
                    ui::instanciaUnica<TfrmPresencaPedidos>(TF_orcamentos::ClasseEnvioEmail())) {
                email->RecebeRelatorioPedido(d, s.pedido);
                return;
            }
        const int forma = s.escolhaDoIntervalo ? TfrmImprimePedidos::FormaImpressaoPedido() : 0;
        if (forma == 1) {
            report::ShowPreview(d, s.documento);
        } else if (forma == 2) {
            QDir().mkpath(QFileInfo(s.pdf).absolutePath());
            report::writePdf(d, s.pdf, s.documento);
        } else {
            report::printDocument(d, s.impressora, s.copias);
        }
    });
}

} // namespace tarvo::sales
