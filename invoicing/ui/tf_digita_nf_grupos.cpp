// TF_digita_nf: the NF-e groups of its lines: import declarations, export data, medicine lots.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_conferencia.h"
#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/nota_digitada_exportacao.h"
#include "invoicing/ui/frm_declaracao_importacao.h"
#include "invoicing/ui/frm_grupos_item_nf.h"

#include <QPushButton>
#include <QTableWidget>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

// Decides which NF-e group buttons the item block shows, and opens the window behind each one. The
// header's CFOP governs the import and export buttons, the order form parameter the medicine lots.
// The windows that work on a line take the open one or, failing that, the grid's current row. Lots
// and declarations are opened for editing when the note is being edited and a line is open.
void TF_digita_nf::mostraBotoesGrupos()
{
    const QString cfop = nota_.cabecalho.value(u"CFOP"_s).toString().trimmed();
    cxbtnDI->setVisible(CfopImportacao(db_, empresa_, cfop));
    const bool exportacao = CfopExportacao(db_, empresa_, cfop);
    cxbtnExportacao->setVisible(exportacao);
    cxbtnGrupoExportacao->setVisible(exportacao);
    // Medicine distributors (order form "8") keep the lots of their lines.
    cxbtnLoteMed->setVisible(
        db_.scalar(u"SELECT TIPOFORMPED FROM VD_PARAMETRO"_s).toString().trimmed() == u"8"_s);
}

// Returns the item number, not the row index; 0 means there is neither an open line nor a valid
// current row, and the callers then stop.
int TF_digita_nf::itemDosGrupos()
{
    if (ItemRascunhoNf *aberta = linhaAberta())
        return aberta->item;
    const int r = dbgItens->currentRow();
    return r >= 0 && r < int(nota_.itens.size()) ? nota_.itens[std::size_t(r)].item : 0;
}

void TF_digita_nf::cxbtnExportacaoClick()
{
    TfrmDadosExportacao janela(db_, nota_, editando(), this);
    janela.exec();
}

void TF_digita_nf::cxbtnGrupoExportacaoClick()
{
    const int item = itemDosGrupos();
    if (item <= 0)
        return;
    // The line's fields must pass ValidaLinhaParaExportacao before the group can be opened; a
    // refusal is shown and ends the click.
    for (const ItemRascunhoNf &ir : nota_.itens)
        if (ir.item == item)
            if (const std::optional<QString> r = ValidaLinhaParaExportacao(ir.campos)) {
                MensagemSistema(*r, u"I"_s);
                return;
            }
    TfrmDadosItemExportacao janela(db_, nota_, item, editando(), this);
    janela.exec();
}

void TF_digita_nf::cxbtnLoteMedClick()
{
    const int item = itemDosGrupos();
    if (item <= 0)
        return;
    TfrmLoteMedIt janela(db_, nota_, item, editando() && linhaAberta(), this);
    janela.exec();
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
    // With no open line the window still opens for the selected row, but the line's fields are
    // left untouched.
    const bool edita = editando() && aberta;
    if (edita) {
        RegistroNf &l = aberta->campos;
        const double fator = l.value(u"FATOR_QTD_TRIB"_s).toDouble();
        const double qtd = l.value(u"QTD"_s).toDouble();
        l.set(u"QTD_TRIB"_s, qtd * (fator > 0 ? fator : 1));
        ZeraValoresNulosItemNF(l);
        // The question is asked only if OfereceReplicacaoDI agrees, and the copy is made only on a
        // yes.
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
