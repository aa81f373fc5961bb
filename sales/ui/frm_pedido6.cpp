/*
 * Takes a product tree as one keyed item, saves it through the parent window, then saves each of
 * its components as a further item by running the same field handlers a clerk would trigger. The
 * product exit filters what may be keyed and the item save does the explosion. explodindo_ ties
 * the two together: while it is set, the filter and any nested explosion are switched off. Saving
 * or finalising the order adjusts the tree value before handing over to the parent.
 */
#include "sales/ui/frm_pedido6.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/vinculo_cliente_produto.h"
#include "sales/arvore_produtos_pedido.h"
#include "sales/entrada_item_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/tdm_venda.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

Tfrm_pedido6::Tfrm_pedido6(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido6"_s);
    chkTodosProd = new QCheckBox(u"Todos Produtos"_s, grbProdutos);
    chkTodosProd->setObjectName(u"chkTodosProd"_s);
    chkTodosProd->setToolTip(u"Permitir digitar qualquer produto, não só árvores de produtos"_s);
    pnlCarregando =
        new QLabel(u"Aguarde carregando itens vínculados à árvore de produtos..."_s, grbProdutos);
    pnlCarregando->setObjectName(u"pnlCarregando"_s);
    pnlCarregando->setStyleSheet(u"QLabel { background: #fff3c4; padding: 2px 6px; }"_s);
    pnlCarregando->setVisible(false);
    // The cast relies on the parent having given grbProdutos a grid layout.
    auto *grid = static_cast<QGridLayout *>(grbProdutos->layout());
    // Beside the item's save button, where the clerk keys the code.
    grid->addWidget(chkTodosProd, 3, 7, 1, 2);
    grid->addWidget(pnlCarregando, 4, 0, 1, 10);
    // clicked fires for a user's action and not for setChecked, so ticking the box during an
    // explosion or in FormShow does not move the focus.
    connect(chkTodosProd, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkTodosProdClick(); }); });
}

QString Tfrm_pedido6::Caption()
{
    return u" :: Orçamento :: "_s;
}

bool Tfrm_pedido6::produtoArvore(int produto)
{
    return produto > 0 &&
           pricing::ProdutoTemArvore(dm_.Connection(), db::currentCompany(), produto);
}

// Zero stands both for an empty field and for a code that finds no product, so the caller applies
// the tree rule to positive results alone.
int Tfrm_pedido6::produtoDigitado()
{
    // The code read as the item entry reads it: a scale label names its product digits.
    const QString typed = DBEdit3->text().trimmed();
    if (typed.isEmpty())
        return 0;
    db::Database &db = dm_.Connection();
    const int company = db::currentCompany();
    const CodigoDigitado lido =
        InterpretaCodigoDigitado(typed, paramItem_.QTD_DIG_PROD_ETIQ_PADARIA,
                                 !ConsultaCodigoBarrasProduto(db, company, typed).isEmpty());
    QString mensagem;
    const std::optional<ProdutoItemPedido> produto =
        LocalizaProdutoPedido(db, company, dm_.tbPedido.FieldByName(u"COD_DIV"_s).AsInteger(),
                              paramItem_, lido.codigo, mensagem);
    // A code that names no product is refused by the entry with its own message.
    return produto ? produto->COD_PROD : 0;
}

void Tfrm_pedido6::DBEdit3Exit(QWidget *destino)
{
    // Only trees, unless the clerk asked for every product or the window adds a tree's parts.
    if (itemEmEdicao() && !chkTodosProd->isChecked() && !explodindo_ && destino != bbFinaliza) {
        // A refusal returns before the parent's exit runs. Leaving for bbFinaliza skips this test,
        // so a code still in the field does not hold up finishing the order.
        const int produto = produtoDigitado();
        if (produto > 0 && !produtoArvore(produto)) {
            MensagemSistema(u"O produto digitado não é uma árvore de produtos!"_s, u"I"_s);
            dm_.tbPed_item.FieldByName(u"COD_PROD"_s).SetValue(0);
            DBEdit3->setFocus();
            return;
        }
    }
    Tfrm_pedido2::DBEdit3Exit(destino);
}

bool Tfrm_pedido6::DBEdit6Exit(QWidget *destino)
{
    const bool ok = Tfrm_pedido2::DBEdit6Exit(destino);
    // Focus moves once the parent has accepted the exit: to the ICMS field if it can take it,
    // otherwise straight to the item's save button.
    if (ok && itemEmEdicao())
        (dbeIcms->isEnabled() && dbeIcms->isVisible() ? static_cast<QWidget *>(dbeIcms) : BitBtn1)
            ->setFocus();
    return ok;
}

void Tfrm_pedido6::BitBtn1Click()
{
    db::Dataset &items = dm_.tbPed_item;
    if (explodindo_ || !itemEmEdicao()) {
        Tfrm_pedido2::BitBtn1Click();
        return;
    }
    // The tick, the number of trees and the product are read before the parent's save, which may
    // change the record they come from.
    const bool todos = chkTodosProd->isChecked();
    const double arvores = items.FieldByName(u"QTD"_s).AsFloat();
    const int produto = items.FieldByName(u"COD_PROD"_s).AsInteger();
    const bool arvore = produtoArvore(produto);
    // The tree line stays as a cancelled item: its parts make the order's value.
    if (arvore) {
        if (items.FieldByName(u"ITEM"_s).IsNull())
            items.FieldByName(u"ITEM"_s).SetValue(1);
        items.FieldByName(u"CANCELADO"_s).SetValue(u"S"_s);
    }
    Tfrm_pedido2::BitBtn1Click();
    // An item still in edit here was not saved, so no components are added for it.
    if (!arvore || itemEmEdicao())
        return;
    // The item save takes a new item as not cancelled: the line leaves the order's value again.
    if (items.FieldByName(u"CANCELADO"_s).AsString().trimmed() != u"S"_s) {
        // The line's total is read before it is zeroed and then taken off the order: with
        // VR_PEDIDO at 350.00 and a tree line of 100.00, the order drops to 250.00 before the
        // components are added.
        db::Dataset &pedido = dm_.tbPedido;
        const double total = items.FieldByName(u"VR_TOTAL"_s).AsFloat();
        items.Edit();
        items.FieldByName(u"CANCELADO"_s).SetValue(u"S"_s);
        items.FieldByName(u"VR_TOTAL"_s).SetValue(0);
        items.Post();
        if (total != 0) {
            if (pedido.State() == db::DatasetState::Browse)
                pedido.Edit();
            const double valor =
                ArredondaValor(pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat() - total, 2);
            pedido.FieldByName(u"VR_PEDIDO"_s).SetValue(valor);
            mostraTotalPedido(valor);
        }
    }
    // This rollback and the guard below also cover the early return and exceptions, so the flag,
    // the notice and the clerk's tick are restored however the loop ends.
    const QScopedValueRollback explodindo(explodindo_, true);
    pnlCarregando->setVisible(true);
    // Lets the notice paint before the loop occupies the window. User input is held back so that a
    // click cannot start another action midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto fim = qScopeGuard([&] {
        pnlCarregando->setVisible(false);
        chkTodosProd->setChecked(todos);
    });
    chkTodosProd->setChecked(true);
    for (const ComponenteArvorePedido &c :
         ComponentesArvorePedido(dm_.Connection(), db::currentCompany(), produto, arvores)) {
        if (items.State() == db::DatasetState::Edit)
            items.Cancel();
        bbI_prodClick();
        // Failing to enter the product field ends the whole explosion, while the components saved
        // so far stay in the order.
        if (!DBEdit3Enter())
            return;
        items.FieldByName(u"COD_PROD"_s).SetValue(QString::number(c.COD_PROD));
        itemBinder_->load();
        DBEdit3Exit(DBEdit4);
        // A component the entry did not accept is skipped and the loop goes on with the next one.
        if (!itemEmEdicao() || items.FieldByName(u"COD_PROD"_s).AsInteger() <= 0)
            continue;
        // Written after the product exit, so the tree's quantity and value replace anything that
        // exit filled in.
        items.FieldByName(u"QTD"_s).SetValue(c.QTD);
        items.FieldByName(u"VR_UNIT"_s).SetValue(c.VR_UNIT);
        itemBinder_->load();
        // Calling the parent's save directly means a component that is itself a tree is saved as a
        // plain item and not exploded further.
        Tfrm_pedido2::BitBtn1Click();
    }
}

void Tfrm_pedido6::chkTodosProdClick()
{
    if (!dm_.cdsComposicoesPed.Active() && !dm_.cdsItensComposicoesPed.Active() &&
        DBEdit3->isEnabled() && DBEdit3->isVisible())
        DBEdit3->setFocus();
}

void Tfrm_pedido6::bbSalvarClick()
{
    dm_.tbPed_item.SetTag(0);
    // Has to run before the parent's save, so that the adjusted values are the ones it works with.
    AjustaValorArvore(dm_);
    Tfrm_pedido2::bbSalvarClick();
}

void Tfrm_pedido6::bbFinalizaClick()
{
    dm_.tbPed_item.SetTag(0);
    AjustaValorArvore(dm_);
    Tfrm_pedido2::bbFinalizaClick();
}

void Tfrm_pedido6::FormShow()
{
    Tfrm_pedido2::FormShow();
    // An existing quotation may hold any product.
    if (!lista_.NovoPedido())
        chkTodosProd->setChecked(true);
}

} // namespace tarvo::sales
