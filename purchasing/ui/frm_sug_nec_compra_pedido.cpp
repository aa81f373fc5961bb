// The purchase suggestion window's purchase orders: the offered rows handed to the order window.

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/parametros_compras.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_model.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

void exibeModal(TfrmPed_Compra &pedido)
{
    QPointer<TfrmPed_Compra> janela(&pedido);
    QEventLoop loop;
    QObject::connect(&pedido, &QObject::destroyed, &loop, &QEventLoop::quit);
    pedido.setWindowModality(Qt::ApplicationModal);
    pedido.show();
    // The order window closes itself after a save; a close without one hides it.
    while (janela && janela->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

void TfrmSugNecCompra::incluiItens(TfrmPed_Compra &pedido,
                                   const std::vector<ItemPedidoSugestao> &itens)
{
    db::Dataset &i = pedido.modulo().adodtsPed_Compra_Item;
    for (const ItemPedidoSugestao &item : itens) {
        pedido.actNovo_ItemExecute();
        if (i.State() != db::DatasetState::Insert)
            return;
        pedido.edtCodProd->setText(item.codProdExib);
        pedido.edtCodProdExit();
        if (i.State() != db::DatasetState::Insert)
            continue; // refused by the order window, with its message
        i.FieldByName(u"UNID"_s).SetValue(item.unid);
        i.FieldByName(u"QTD"_s).SetValue(item.qtd);
        i.FieldByName(u"QTD_BONIF"_s).SetValue(item.qtdBonif);
        pedido.dblckUnidade->setCurrentIndex(pedido.dblckUnidade->findData(item.unid));
        pedido.dbeQtd->setText(formatFloat(item.qtd, 3, false));
        pedido.dbeQtdBonif->setText(formatFloat(item.qtdBonif, 3, false));
        // A replenishment list's price stays the list's.
        if (i.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed().isEmpty()) {
            i.FieldByName(u"VR_UNIT"_s).SetValue(item.vrUnit);
            pedido.dbeVlr_Unit->setText(formatFloat(item.vrUnit, 2, false));
        }
        pedido.actSalvar_ItemExecute();
        if (i.State() != db::DatasetState::Browse)
            pedido.actCancelar_ItemExecute();
    }
}

bool TfrmSugNecCompra::geraUmPedido()
{
    const int empresa = db::currentCompany();
    const QString exibeCd =
        db_.scalar(u"SELECT EXIBE_ESTOQUE_CD FROM CC_PARAMETROS WHERE COD_EMP = ?"_s, {empresa})
            .toString();
    const QString bloqueia = db_.scalar(u"SELECT BLOQ_PED_SEM_ESTOQUE_CD FROM CC_PARAMETROS "
                                        "WHERE COD_EMP = ?"_s,
                                        {empresa})
                                 .toString();
    ParametrosPedidoSugestao parametros;
    parametros.bloqueiaSemEstoqueCd = exibeCd == u"S"_s && bloqueia == u"S"_s;
    parametros.maxItens =
        db_.scalar(u"SELECT QTD_MAX_ITENS_PEDIDO FROM CC_PARAMETROS WHERE COD_EMP = ?"_s,
                   {empresa})
            .toInt();
    const std::vector<SugestaoCompra *> rows = model_->visiveis();
    const PedidoSugestao plano = montaPedidoSugestao(rows, model_->unidade(), parametros);
    progresso->setMaximum(int(rows.size()));
    progresso->setValue(0);

    auto *pedido = new TfrmPed_Compra(db_);
    pedido->setAttribute(Qt::WA_DeleteOnClose);
    pedido->FormShow();
    bool gravado = false;
    pedido->AposGravarPelaSugestao = [this, &gravado](const QList<int> &produtos) {
        gravado = true;
        MarcaItensPedidoGerado(model_->visiveis(), produtos);
        model_->atualiza();
    };
    pedido->AbertoPelaSugestao = true;
    pedido->FilialSugestao = !cbbFilial->isHidden() && cbbFilial->currentIndex() >= 0
                                 ? cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt()
                                 : 0;
    pedido->actNovoExecute();
    if (pedido->FilialSugestao > 0)
        pedido->modulo().adodtsPed_Compra.FieldByName(u"COD_DIV"_s)
            .SetValue(pedido->FilialSugestao);
    incluiItens(*pedido, plano.itens);
    progresso->setValue(progresso->maximum());
    if (plano.limiteAtingido)
        MensagemSistema(u"Pedido de compra atingiu o limite máximo de itens permitido!"_s, u"I"_s);
    pedido->CalcVrTotalPed();
    if (!edtCodForn->text().trimmed().isEmpty()) {
        pedido->dbeCodForn->setText(edtCodForn->text().trimmed());
        pedido->dbeCodFornExit();
    }
    if (!plano.recusados.isEmpty())
        MensagemSistema(plano.recusados, u"I"_s);
    QPointer<TfrmPed_Compra> janela(pedido);
    (exibePedido ? exibePedido : exibeModal)(*pedido);
    if (janela)
        janela->AposGravarPelaSugestao = nullptr;
    return repeteGeracaoPedido(plano.limiteAtingido, gravado, model_->visiveis());
}

void TfrmSugNecCompra::GeraPedidoCompra()
{
    if (!model_->aberto())
        return;
    // Only the rows with a quantity and a price and no saved order take part meanwhile.
    // With no typed text the "Apenas produtos com" boxes take no part.
    const FiltroGrid f =
        edtFiltroAdicional->text().trimmed().isEmpty() ? FiltroGrid{} : filtroAtual();
    do
        model_->aplicaFiltro(f, true);
    while (geraUmPedido());
    AplicaFiltroGrid();
}

} // namespace tarvo::purchasing
