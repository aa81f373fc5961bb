// The print of the suggestion grid, and the purchase history and tax calculator of its current
// row.

#include "catalogue/ui/frm_calculadora_impostos.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/ry_check_combo.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_impressao.h"
#include "purchasing/ui/sugestao_compras_model.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

bool TfrmSugNecCompra::ImprimirClick()
{
    const std::vector<SugestaoCompra *> rows = model_->visiveis();
    if (rows.empty()) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    try {
        CabecalhoSugestao c;
        c.filiais = multiplasFiliais_ ? cxckhbxFilial->text() : cbbFilial->currentText();
        c.mercadorias = cxckhbxMercadoria->text();
        c.fabricantes = cxckhbxFabricante->text();
        c.classes = cxckhbxClasse->text();
        if (!edtFantasia->text().trimmed().isEmpty())
            c.fornecedor = edtCodForn->text().trimmed() + u" - "_s + edtFantasia->text().trimmed();
        c.inicio = dtpIni->date();
        c.fim = dtpFim->date();
        c.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeSugestaoCompras(rows, model_->unidade(), c),
                            u"Sugestão de Compras"_s, this);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao imprimir dados da Sugestão de Compras! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
}

namespace {

// The current row of the grid; null when the grid is closed or empty.
const SugestaoCompra *linhaAtual(SugestaoComprasModel &model, const QTableView *grid)
{
    if (!model.aberto() || model.rowCount() == 0)
        return nullptr;
    const QModelIndex atual = grid->currentIndex();
    return &model.linha(atual.isValid() ? atual.row() : 0);
}

} // namespace

void TfrmSugNecCompra::CalcularImpostoClick()
{
    const SugestaoCompra *row = linhaAtual(*model_, wwdbgdProdutosSugeridos);
    const int produto = row ? row->codProd : 0;
    if (abreCalculadora)
        abreCalculadora(produto);
    else
        catalogue::TfrmCalculadoraImpostos::Abre(produto, this);
}

void TfrmSugNecCompra::HistoricoComprasClick()
{
    auto *janela = new TfrmConsHistCompForn(db_);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    if (const SugestaoCompra *row = linhaAtual(*model_, wwdbgdProdutosSugeridos))
        janela->escolheProduto(row->codProd, row->descricao);
    janela->show();
}

} // namespace tarvo::purchasing
