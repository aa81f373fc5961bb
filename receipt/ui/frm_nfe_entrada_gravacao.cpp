// "Salvar Lançamento" of the incoming NF-e window: the checks, the save as an unprocessed entry,
// the Velnora offer after the commit, and the next file of the folder.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "receipt/entrada/gravacao_entrada.h"
#include "receipt/ui/frm_nfe_financeiro_entrada.h"

#include <QCheckBox>
#include <QDockWidget>

namespace tarvo::receipt {

void TfrmNFeEntrada::salvaLancamento()
{
    NFeEntrada &r = *recebimento_;
    if (dxdckMaisOpcoes->isVisible())
        return;
    r.boletoAnexo = chbxBoleto->isChecked();
    r.apenasEstoqueNF = chbxApenasEstoqueNF->isChecked();
    r.usoConsumo = chbxUsoConsumo->isChecked();
    r.integraWMS = chbxIntegraWMS->isChecked();
    if (!ConfereGravacao(r)) {
        aplicaFoco();
        return;
    }
    const int nf = r.cdsdtsXMLEntrada->NF;
    const int lanc = GravaLancamentoNProc(
        r, [this](FinanceiroNProc &f) { MostraFinanceiroEntrada(*recebimento_, f, this); });
    if (lanc < 1) {
        MostraRecebimento();
        return;
    }
    // The entry is saved whatever the posting does.
    if (const PostagemVelnoraFn &postagem = PostagemVelnora()) {
        try {
            postagem(this, r, lanc);
        } catch (const Error &e) {
            MensagemSistema(QStringLiteral("Falha ao inserir no banco de dados local (7). Msg Org: ") +
                                e.message(),
                            QStringLiteral("E"));
        }
    }
    MensagemSistema(QStringLiteral("NFe de entrada ") + QString::number(nf) +
                        QStringLiteral(" pronta para processamento!"),
                    QStringLiteral("I"));
    // The window starts again on the folder's next file.
    r.ArquivoDoDialogo = 0;
    r.RecuperandoRascunho = 0;
    r.vinculoPedidosCompra.Limpa();
    r.cdsdtsXMLEntrada.reset();
    r.cdsdtsXMLEntradaItens.clear();
    r.cdsLoteValidade.clear();
    r.RecarregaArquivos();
    preencheListas();
    if (!r.arquivoSelecionado.trimmed().isEmpty())
        r.SelecionaArquivoDaLista(r.arquivoSelecionado);
    MostraRecebimento();
}

} // namespace tarvo::receipt
