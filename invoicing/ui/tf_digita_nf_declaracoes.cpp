// TF_digita_nf: the import declarations of its lines.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/messages.h"
#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/ui/frm_declaracao_importacao.h"

#include <QPushButton>
#include <QTableWidget>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

// Shows the import declaration button when CfopImportacao accepts the header's CFOP, and on its
// click opens TfrmConsDI for one line of the draft. The line still open for typing comes first;
// with none open, the grid's current row decides, and no valid row means no window.
void TF_digita_nf::mostraBotoesImportacao()
{
    cxbtnDI->setVisible(
        CfopImportacao(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString().trimmed()));
}

void TF_digita_nf::cxbtnDIClick()
{
    ItemRascunhoNf *aberta = linhaAberta();
    int item = aberta ? aberta->item : 0;
    if (!aberta) {
        const int r = dbgItens->currentRow();
        if (r < 0 || r >= int(nota_.itens.size()))
            return;
        item = nota_.itens[std::size_t(r)].item;
    }
    const bool edita = editando() && aberta;
    if (edita) {
        RegistroNf &l = aberta->campos;
        const double fator = l.value(u"FATOR_QTD_TRIB"_s).toDouble();
        const double qtd = l.value(u"QTD"_s).toDouble();
        // A missing or non-positive factor counts as 1, so the taxable quantity falls back to the
        // quantity: 10 with factor 0 gives 10, with factor 2.5 gives 25.
        l.set(u"QTD_TRIB"_s, qtd * (fator > 0 ? fator : 1));
        ZeraValoresNulosItemNF(l);
        if (OfereceReplicacaoDI(nota_, item) &&
            ConfirmacaoSistema(u"Deseja replicar a Declaração de Importação e sua Adição"
                               " informados no último produto?"_s,
                               u"S"_s))
            ReplicaDIUltimoItem(nota_, item);
    }
    TfrmConsDI janela(db_, nota_, item, edita, this);
    janela.exec();
}

} // namespace tarvo::invoicing
