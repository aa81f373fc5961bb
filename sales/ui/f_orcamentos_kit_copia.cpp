// The customer-service page's kit composition and order copy: a new order for the served
// customer with the kit assistant over it, and the copy window on one of the customer's orders.
// Both windows open by class name (TfrmAssistenteComposicaoKit, TfrmCopiaPed).

#include "sales/ui/f_orcamentos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "sales/copia_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/frm_assistente_composicao_kit.h"
#include "sales/ui/frm_copia_ped.h"

#include <QLineEdit>
#include <QToolButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

void abreModal(const QString &classe)
{
    AbreJanelaModalPorClasse(classe, true);
}

} // namespace

void TF_orcamentos::actComporKitExecute()
{
    if (pedido_) {
        pedido_->activateWindow();
        return;
    }
    // The kit starts from empty compositions.
    for (db::Dataset *d : {&dm_->cdsComposicoesPed, &dm_->cdsItensComposicoesPed}) {
        if (d->Active())
            d->Close();
        d->CreateDataSet();
    }
    if (recusaAtendimentoSemCliente())
        return;
    tbnovoClick();
    const int cliente = Ecli->text().trimmed().toInt();
    // Only once the entry window took the customer.
    if (!pedido_ || !dm_->tbPedido.Active() ||
        dm_->tbPedido.FieldByName(u"COD_CLI"_s).AsInteger() != cliente)
        return;
    EntregaAssistenteKit entrega;
    entrega.pedido = pedido_.data();
    AssistenteKitEntregue() = entrega;
    abreModal(u"TfrmAssistenteComposicaoKit"_s);
}

void TF_orcamentos::actCopiarPedExecute(int order)
{
    const int company = db::currentCompany();
    if (!AbrePedido(company, order))
        return;
    if (!CarregaComposicoesKitPedido(*dm_, order,
                                     dm_->tbPedido.FieldByName(u"COD_DIV"_s).AsInteger()))
        return;
    CopiaPedidoEntregue() = LeDadosCopiaPedido(*dm_);
    ListaCopiaPedido() = this;
    abreModal(u"TfrmCopiaPed"_s);
}

TF_pedido *TF_orcamentos::NovoPedidoCopia(int cliente, int tipoMovto)
{
    if (pedido_) {
        pedido_->activateWindow();
        return nullptr;
    }
    tbnovo->setChecked(true);
    tbaltera->setChecked(false);
    db::Dataset &pedido = dm_->tbPedido;
    if (pedido.Active())
        pedido.Close();
    abreJanelaAtendimento(true, QString::number(cliente));
    if (!pedido_ || !pedido.Active() || pedido.FieldByName(u"COD_CLI"_s).AsInteger() != cliente)
        return nullptr;
    if (tipoMovto > 0) {
        if (pedido.State() == db::DatasetState::Browse)
            pedido.Edit();
        pedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(tipoMovto);
    }
    return pedido_.data();
}

} // namespace tarvo::sales
