// The inclusion pages of the broker wizard: one order through the order entry, hosted by an
// order list inside the page, or the batch through the integration routines.

#include "invoicing/ui/frm_operacao_broker.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"
#include "framework/ui/window_opener.h"
#include "nfe/inclusao_broker_lote.h"
#include "sales/tdm_venda.h"
#include "sales/ui/entrada_pedido_broker.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_pedido.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

sales::TF_orcamentos *TfrmOperacaoBroker::ListaPedidos() const
{
    return static_cast<sales::TF_orcamentos *>(lista_.data());
}

void TfrmOperacaoBroker::LiberaListaPedidos()
{
    sales::TF_orcamentos *lista = ListaPedidos();
    if (!lista)
        return;
    if (lista->Timer1)
        lista->Timer1->stop();
    delete lista;
}

// The single order: an order list in the page, whose new-order action opens the entry window
// and calls back PreencheCabecalhoPedido and InsereItensPedido while the wizard is open.
void TfrmOperacaoBroker::jvwPedidoEnterPage()
{
    ExibeAguarde(true, u"Aguarde, incluindo pedido..."_s);
    LiberaListaPedidos();
    // An order list the clerk opened elsewhere is closed: there is one list at a time.
    if (QWidget *aberta = ui::instanciaUnica(sales::TF_orcamentos::ClassName())) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(aberta->parentWidget()))
            sub->close();
        aberta->close();
        delete aberta;
    }
    auto *lista = new sales::TF_orcamentos(nullptr, JvScrol);
    lista->setAttribute(Qt::WA_DeleteOnClose, false);
    if (lista->StatusBar1)
        lista->StatusBar1->hide();
    // Hosted in the page, the list's Esc would close it under the entry window it opens.
    for (QShortcut *atalho : lista->findChildren<QShortcut *>())
        if (atalho->key() == QKeySequence(Qt::Key_Escape))
            atalho->setEnabled(false);
    JvScrol->setWidget(lista);
    lista_ = lista;
    lista->show();
    lista->tbnovo->setChecked(true);
    lista->tbnovoClick();
    if (lista_)
        lista_->hide();
    ExibeAguarde(false);
}

void TfrmOperacaoBroker::PreencheCabecalhoPedido(QWidget *form)
{
    auto *pedido = qobject_cast<sales::TF_pedido *>(form);
    if (!pedido)
        return;
    sales::CabecalhoPedidoDigitado c;
    c.COD_EMP = cabecalho_.COD_EMP;
    c.COD_CLI = cabecalho_.COD_CLI;
    c.DATA = db::DataServidor(db_);
    c.DT_ENTREGA = cabecalho_.DT_ENTREGA;
    c.OBS = cabecalho_.OBS;
    c.USUARIO_CADASTRO = cabecalho_.USUARIO_CADASTRO;
    c.DATA_HORA_CADASTRO = cabecalho_.DATA_HORA_CADASTRO;
    sales::IniciaPedidoParaCliente(*pedido, c);
}

// The items as a clerk keys them; then the header's figures. The cost is the sum of quantity
// times unit cost: the units' sum alone says nothing of the order.
void TfrmOperacaoBroker::InsereItensPedido(QWidget *form)
{
    auto *pedido = qobject_cast<sales::TF_pedido *>(form);
    if (!pedido)
        return;
    QCoreApplication::processEvents();
    double valor = 0;
    double custo = 0;
    try {
        for (const nfe::ItemPedidoBroker &i : itens_) {
            sales::ItemPedidoDigitado d;
            d.ITEM = i.ITEM;
            d.COD_PROD = i.COD_PROD;
            d.UNID = i.UNID;
            d.QTD = i.QTD;
            d.QTD_SOLIC = i.QTD_SOLIC;
            d.VR_CUSTO = i.VR_CUSTO;
            d.VR_UNIT = i.VR_UNIT;
            d.FATOR_QTD = i.FATOR_QTD;
            d.FATOR_UND = i.FATOR_UND;
            d.PE_QTD = i.PE_QTD;
            d.PE_UND = i.PE_UND;
            d.VR_TOTAL = i.VR_TOTAL;
            if (!sales::AdicionaItemPedido(*pedido, d))
                throw Error(u"Produto "_s + i.COD_PROD + u" não incluído."_s);
            valor += i.VR_TOTAL;
            custo += i.QTD * i.VR_CUSTO;
            if (!sales::SalvaItemPedido(*pedido))
                throw Error(u"Item "_s + QString::number(i.ITEM) + u" não salvo."_s);
            QCoreApplication::processEvents();
        }
        db::Dataset &cab = pedido->Dados().tbPedido;
        if (cab.State() == db::DatasetState::Browse)
            cab.Edit();
        cab.FieldByName(u"VR_PEDIDO"_s).SetValue(ArredondaValor(valor, 2));
        cab.FieldByName(u"VR_CUSTO"_s).SetValue(ArredondaValor(custo, 2));
        cab.FieldByName(u"COD_DIV"_s).SetValue(cabecalho_.COD_DIV);
        cab.FieldByName(u"TIPO_MOVTO"_s).SetValue(nfe::CodigoDaEntrada(cbbTipo->currentText()));
        cab.FieldByName(u"COD_VEND"_s).SetValue(cabecalho_.COD_VEND);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao inserir os itens do pedido. Msg Org: "_s + errorMessage(e),
                        u"E"_s);
    }
}

void TfrmOperacaoBroker::jvwPedidoLoteEnterPage()
{
    mmIncluindoErro->hide();
    lblIncluindo->setText(u"Incluindo Pedidos de Venda em lote..."_s);
    cxpgbInclusao->setMaximum(int(pedidosLote_.size()));
    cxpgbInclusao->setValue(0);
    const nfe::ResultadoLoteBroker r = nfe::IncluiPedidosBrokerLote(
        db_, pedidosLote_, itensLote_, [this](int n) { cxpgbInclusao->setValue(n); });
    lblIncluindo->setText(r.rotulo);
    if (!r.memo.isEmpty()) {
        mmIncluindoErro->setPlainText(r.memo.join(u'\n'));
        mmIncluindoErro->show();
    }
    if (!r.erro.isEmpty())
        MensagemSistema(r.erro, u"E"_s);
}

} // namespace tarvo::invoicing
