// The print of the suggestion grid and the purchase history of its current row.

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

void TfrmSugNecCompra::HistoricoComprasClick()
{
    auto *janela = new TfrmConsHistCompForn(db_);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    const QModelIndex atual = wwdbgdProdutosSugeridos->currentIndex();
    if (model_->aberto() && model_->rowCount() > 0) {
        const SugestaoCompra &row = model_->linha(atual.isValid() ? atual.row() : 0);
        janela->escolheProduto(row.codProd, row.descricao);
    }
    janela->show();
}

} // namespace tarvo::purchasing
