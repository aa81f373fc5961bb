#pragma once

// The kit insertion over the order entry window: the items and the order value kept and put
// back whole, earlier kit items removed and the others renumbered in the item dataset, and each
// new item keyed through the window's own item call, then linked to its composition items.

#include "framework/db/dataset.h"
#include "sales/insercao_kits_pedido.h"
#include "sales/itens_kit_pedido.h"

#include <functional>
#include <memory>

namespace tarvo::sales {

class TF_pedido;
class Tdm_venda;

class ItensPedidoKitsJanela : public ItensPedidoKits {
public:
    ItensPedidoKitsJanela(TF_pedido &janela, Tdm_venda &dm, ContextoItensKit contexto,
                          QList<ComposicaoKit> composicoes);

    // "Inserindo Item …!" and "Agrupando Item …!" as each line goes in.
    std::function<void(const QString &)> progresso;

    void Guarda() override;
    void Restaura() override;
    void Remove(int item) override;
    void Renumera(int de, int para) override;
    void SubtraiValorPedido(double valor) override;
    void Insere(const ItemKitPedido &item) override;

private:
    const ItemComposicaoKit *origem(const std::pair<int, int> &posicao) const;

    TF_pedido &janela_;
    Tdm_venda &dm_;
    ContextoItensKit contexto_;
    QList<ComposicaoKit> composicoes_;
    std::shared_ptr<const db::Dataset::Image> itens_;
    std::shared_ptr<const db::Dataset::Image> itensComposicoes_;
    QVariant valorPedido_;
};

} // namespace tarvo::sales
