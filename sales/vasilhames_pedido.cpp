#include "sales/vasilhames_pedido.h"

namespace tarvo::sales {

int RetornaProdutoVasilhame(db::Database &, int, int) { return 0; }
void ListaVasilhames::CarregaVasilhamesPedido(const QList<ItemPedido> &, db::Database &, int) {}
QList<PassoVasilhame> ListaVasilhames::AtualizaVasilhameItem(
    db::Database &, int, const QList<ItemPedido> &, const ItemPedido &, const QString &,
    const std::function<bool(const QString &)> &)
{
    return {};
}
QList<PassoVasilhame> ListaVasilhames::AtualizaVasilhamesExclusao(const QList<ItemPedido> &, int)
{
    return {};
}

} // namespace tarvo::sales
