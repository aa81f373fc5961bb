#include "sales/insercao_kits_pedido.h"

#include "framework/core/rounding.h"

namespace tarvo::sales {

PlanoKitsPedido MontaPlanoKitsPedido(const QList<ItemPedidoAtual> &itens,
                                     const QList<int> &itensKit,
                                     const QList<ComposicaoKit> &composicoes)
{
    PlanoKitsPedido plano;
    int numero = 0;
    for (const ItemPedidoAtual &i : itens) {
        if (itensKit.contains(i.ITEM)) {
            plano.removidos << i.ITEM;
            plano.valorRemovido += i.VR_TOTAL;
            continue;
        }
        plano.renumerados << std::pair{i.ITEM, ++numero};
    }
    plano.valorRemovido = ArredondaValor(plano.valorRemovido, 2);

    // Only lines made in this run merge: an item that was in the order stays apart.
    for (const ComposicaoKit &c : composicoes) {
        for (int p = 0; p < c.itens.size(); ++p) {
            const ItemComposicaoKit &k = c.itens[p];
            const double qtd = c.QTD_COMP * k.QTD;
            ItemKitPedido *igual = nullptr;
            for (auto it = plano.novos.rbegin(); it != plano.novos.rend(); ++it)
                if (it->COD_PROD == k.COD_PROD && it->VR_UNIT == k.VR_VENDA_ATUAL) {
                    igual = &*it;
                    break;
                }
            if (igual) {
                igual->QTD += qtd;
                igual->origens << std::pair{c.NUM_COMP, p};
                continue;
            }
            ItemKitPedido novo;
            novo.ITEM = numero + int(plano.novos.size()) + 1;
            novo.COD_PROD = k.COD_PROD;
            novo.DESCRICAO = k.DESCRICAO;
            novo.UNID = k.UNID;
            novo.QTD = qtd;
            novo.VR_UNIT = k.VR_VENDA_ATUAL;
            novo.origens << std::pair{c.NUM_COMP, p};
            plano.novos << novo;
        }
    }
    return plano;
}

void AplicaPlanoKitsPedido(ItensPedidoKits &pedido, const PlanoKitsPedido &plano,
                           const std::function<void()> &conclui,
                           const std::function<void()> &desfaz)
{
    pedido.Guarda();
    try {
        for (int item : plano.removidos)
            pedido.Remove(item);
        if (plano.valorRemovido != 0)
            pedido.SubtraiValorPedido(plano.valorRemovido);
        for (const auto &[de, para] : plano.renumerados)
            if (de != para)
                pedido.Renumera(de, para);
        for (const ItemKitPedido &item : plano.novos)
            pedido.Insere(item);
        if (conclui)
            conclui();
    } catch (...) {
        pedido.Restaura();
        if (desfaz)
            desfaz();
        throw;
    }
}

} // namespace tarvo::sales
