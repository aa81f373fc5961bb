// The order list's prints of orders: "Pedido de Venda" of the print menu (the range and load
// dialog) and Alt+I on the grid, both through the order print service; the picking lists'
// print choice.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "sales/impressao_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_imprime_pedidos.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

bool recusaReimpressao(db::Database &db, int usuario)
{
    if (PodeReimprimirPedido(db, db::currentCompany(), usuario))
        return false;
    MensagemSistema(u"Usuário não tem permissão para reimprimir Pedido de Venda."_s, u"I"_s);
    return true;
}

} // namespace

void TF_orcamentos::Pedido1Click()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (recusaReimpressao(dm_->Connection(), user.userCode))
        return;
    auto *dialogo = new TfrmImprimePedidos(this);
    // Closing the dialog refreshes the list.
    connect(dialogo, &QObject::destroyed, this, [this] { ui::guarded([this] { RadioButton2Click(); }); });
    ui::ExibeFormModal(dialogo);
}

// As the range dialog run unseen on the current row's number: the finalised-only rule and the
// list's refresh apply.
void TF_orcamentos::ImprimePedidoAtual()
{
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty()) {
        MensagemSistema(u"Posicione um pedido para impressão!"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (recusaReimpressao(dm_->Connection(), user.userCode))
        return;
    // Never shown, so never closed: it goes with this scope.
    TfrmImprimePedidos dialogo(this);
    dialogo.edtIntervaloIni->setText(adodtsPedidos.FieldByName(u"COD_PED"_s).AsString());
    dialogo.edtIntervaloFim->setText(dialogo.edtIntervaloIni->text());
    dialogo.actImprimirExecute();
}

void TF_orcamentos::EscolheTipoImpSeparacao()
{
    auto *dialogo = new TfrmTipoImpPedSep1(selecaoSeparacao_, LoteDigitacaoAtualLista().has_value());
    ui::ExibeFormModal(dialogo);
}

} // namespace tarvo::sales
