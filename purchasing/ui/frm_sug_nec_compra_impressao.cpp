// The print of the suggestion grid, and the purchase history, tax calculator and product query
// of its current row.

#include "catalogue/ui/frm_calculadora_impostos.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/ry_check_combo.h"
#include "pricing/ui/f_tab_prod.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_impressao.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "stock/ui/stock_windows.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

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

QWidget *TfrmSugNecCompra::wwdbgdProdutosSugeridosDblClick()
{
    const SugestaoCompra *row = linhaAtual(*model_, wwdbgdProdutosSugeridos);
    if (!row)
        return nullptr;
    int filial = 0;
    if (!multiplasFiliais_) {
        filial = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    } else {
        QList<int> marcadas;
        for (int i = 0; i < cxckhbxFilial->itemCount(); ++i)
            if (cxckhbxFilial->isChecked(i))
                marcadas << cxckhbxFilial->itemText(i).section(u'-', 0, 0).trimmed().toInt();
        if (marcadas.size() == 1)
            filial = marcadas.first();
    }
    auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
    consulta->Filial = filial;
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowModality(Qt::ApplicationModal);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        consulta->move(screen->availableGeometry().center() - consulta->rect().center());
    consulta->show();
    consulta->rdbCodigo->setChecked(true);
    consulta->edtPesquisa->setText(row->codProdExib);
    consulta->PesquisaProdutos();
    return consulta;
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
