#include "sales/totais_pedido.h"

namespace tarvo::sales {

void RecalculaValoresPedido(Tdm_venda &) {}
double FreteItem(const CabecalhoTotaisPedido &, const ItemPedido &) { return 0; }
void AtualizaTotalItem(ItemPedido &item, double &valorPedido)
{
    valorPedido -= item.VR_TOTAL;
    item.VR_TOTAL = item.VR_UNIT * item.QTD;
    valorPedido += item.VR_TOTAL;
}
QString MensagemTotaisPedido(const ResumoTotaisPedido &) { return {}; }
double TributosPedido(db::Database &, int, int) { return 0; }

} // namespace tarvo::sales
