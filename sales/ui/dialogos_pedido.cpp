/*
 * Opens the side dialogs of the order entry through one replaceable display function, falling back
 * to ui::ExibeFormModal. Most of the work is in the total discount, whose dialog is read after it
 * closes and whose result is then written to the order header; the other dialogs are created on
 * the data module and just shown.
 */
#include "sales/ui/dialogos_pedido.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "sales/desconto_total_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_desconto_total_pedido.h"
#include "sales/ui/frm_info_adc_itens_ped.h"
#include "sales/ui/frm_pedido_lote_validade.h"
#include "sales/ui/frm_pedido_parcelas.h"

#include <QPointer>

#include <exception>

namespace tarvo::sales {

namespace {

// Holds the one display function of the process, shared by the setter and by exibeModal. It is
// created empty at the first call.
std::function<void(QWidget *)> &exibicao()
{
    static std::function<void(QWidget *)> exibe;
    return exibe;
}

void exibeModal(QWidget *dialogo)
{
    if (exibicao())
        exibicao()(dialogo);
    else
        ui::ExibeFormModal(dialogo);
}

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

void DefineExibicaoDialogosPedido(std::function<void(QWidget *dialog)> exibe)
{
    exibicao() = std::move(exibe);
}

void ExibeDescontoTotalPedido(Tdm_venda &dm, QWidget *parent)
{
    db::Dataset &pedido = dm.tbPedido;
    // Lives for this showing only; its values are read after it closed.
    QPointer<TfrmDescontoTotalPedido> dialogo = new TfrmDescontoTotalPedido(parent);
    // Closing must not free the dialog, as its percentage and type are read afterwards. The
    // QPointer covers its being destroyed some other way during the showing.
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    // The header takes the dialog's percentage even when the dialog ended by an error.
    std::exception_ptr falha;
    try {
        dialogo->Preenche(pedido.FieldByName(text("VR_PEDIDO")).AsFloat(),
                          pedido.FieldByName(text("PERC_DESC_TOTAL")).AsFloat(),
                          pedido.FieldByName(text("TIPO_PERC_DESC_TOTAL")).AsInteger());
        exibeModal(dialogo);
    } catch (...) {
        // The error is kept, not swallowed: it is thrown again once the header has been written.
        falha = std::current_exception();
    }
    // A dialog that no longer exists counts as 0 percent and type 0, and these are written too.
    const double percentual = dialogo ? dialogo->Percentual() : 0;
    const int tipo = dialogo ? dialogo->TipoDesconto() : 0;
    delete dialogo.data();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    GravaDescontoTotalPedido(pedido, percentual, tipo, usuario.name);
    if (falha)
        std::rethrow_exception(falha);
}

void ExibeParcelasPedido(Tdm_venda &dm, QWidget *parent)
{
    // Frees itself when it closes.
    exibeModal(new TfrmPedidoParcelas(dm, parent));
}

void ExibeInfoAdcItensPed(Tdm_venda &dm, QWidget *parent)
{
    exibeModal(new TfrmInfoAdcItensPed(dm, parent));
}

void ExibeLoteValidadeItem(Tdm_venda &dm, QWidget *parent)
{
    // The dialog works on the current item, so with the dataset closed or empty nothing opens.
    if (!dm.tbPed_item.Active() || dm.tbPed_item.IsEmpty())
        return;
    // Frees itself when it closes.
    exibeModal(new TfrmPedidoLoteValidade(dm, parent));
}

} // namespace tarvo::sales
