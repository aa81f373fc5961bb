// The entry window under the broker wizard, and the stock-branch fields of variants 2 and 5.
// While the wizard is open a new order of any variant keys in a normal window without border
// icons, centred and modal: the wizard fills the header and inserts the items through the slots
// it declares (PreencheCabecalhoPedido(QWidget*), InsereItensPedido(QWidget*)), the window
// shows the order's total, and the product code takes an Esc so the clerk starts from a saved
// item.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/format_float.h"
#include "framework/db/dataset.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The wizard's slot, when it has one; a wizard without it leaves that part to the clerk.
void chamaBroker(QWidget &broker, const char *slot, TF_pedido &form)
{
    const QByteArray assinatura = QByteArray(slot) + "(QWidget*)";
    if (broker.metaObject()->indexOfMethod(assinatura.constData()) < 0)
        return;
    QMetaObject::invokeMethod(&broker, slot, Qt::DirectConnection,
                              Q_ARG(QWidget *, static_cast<QWidget *>(&form)));
}

} // namespace

void TF_orcamentos::abrePeloBroker(TF_pedido &form, QWidget &broker)
{
    // A normal window with its title only: the wizard takes it back, not the clerk.
    form.setParent(window(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form.setAttribute(Qt::WA_DeleteOnClose);
    form.hide();
    form.resize(1100, 640);
    if (const QScreen *tela = form.screen())
        form.move(tela->availableGeometry().center() - form.rect().center());
    chamaBroker(broker, "PreencheCabecalhoPedido", form);
    chamaBroker(broker, "InsereItensPedido", form);
    db::Dataset &pedido = dm_->tbPedido;
    const double total =
        pedido.Active() && !pedido.IsEmpty() ? pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat() : 0;
    form.lbltotal->setText(formatFloat(u"#,##0.00"_s, total));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.DBEdit3, &esc);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
}

void TF_orcamentos::AjustaFilialEstoquePedido2(TF_pedido &form, bool variante5Novo)
{
    const bool porFilial = ParametrosVenda::le(dm_->Connection()).HAB_BXEST_FIL_POR_VDA == u"S"_s;
    // The divergence reason takes the room the stock branch leaves.
    QLabel *rotulo = form.findChild<QLabel *>(u"lblSetorEstoque"_s);
    const bool mostra = porFilial && !variante5Novo;
    if (rotulo)
        rotulo->setVisible(mostra);
    form.dblckFilEst->setVisible(mostra);
    form.DBEdit14->setMinimumWidth(porFilial ? 171 : 225);
    if (variante5Novo)
        form.DBEdit4->setMinimumWidth(212);
}

} // namespace tarvo::sales
