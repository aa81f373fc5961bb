// The kit wizard keys its items through the entry's own handlers, so that every rule of a keyed
// item applies to them; only the price and stock checks that the kit flag names are skipped,
// and only while one of its items is entered.

#include "sales/ui/f_pedido.h"

#include "framework/ui/dataset_editor_binder.h"
#include "sales/tdm_venda.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

bool TF_pedido::InsereItemKit(int item, int produto,
                              const std::function<void(ItemPedido &, db::Dataset &)> &completa)
{
    db::Dataset &items = dm_.tbPed_item;
    const QScopedValueRollback kit(estado_.ComposicaoKitAplicada, true);
    // The data module skips its per-row work while the wizard changes items.
    items.SetTag(10);
    const auto recusa = [&] {
        if (itemEmEdicao())
            items.Cancel();
        inclusaoTag_ = 0;
        produto_.reset();
        return false;
    };
    if (itemEmEdicao())
        items.Cancel();
    inclusaoTag_ = 1;
    if (!DBEdit3Enter())
        return recusa();
    items.FieldByName(u"COD_PROD"_s).SetValue(QString::number(produto));
    itemBinder_->load();
    DBEdit3Exit();
    if (!itemEmEdicao() || !produto_ || produto_->COD_PROD != produto)
        return recusa();
    DBEdit4Enter();
    if (!itemEmEdicao())
        return recusa();
    ItemPedido i = itemAtual();
    i.ITEM = item;
    if (completa)
        completa(i, items);
    gravaItem(i);
    BitBtn1Click();
    if (itemEmEdicao())
        return recusa();
    return true;
}

void TF_pedido::EncerraItensKit()
{
    db::Dataset &items = dm_.tbPed_item;
    if (itemEmEdicao())
        items.Cancel();
    items.SetFiltered(false);
    items.SetIndexFieldNames(u"COD_EMP;COD_PED;ITEM"_s);
    items.SetTag(0);
    DBEdit3Esc();
    inclusaoTag_ = 1;
    atualizaTotal();
}

} // namespace tarvo::sales
