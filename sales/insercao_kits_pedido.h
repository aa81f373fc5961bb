#pragma once

// Kit compositions into the order being entered ("Inserir no Pedido"): the kit items of an
// earlier run are removed (and their value taken off the order), the other items renumbered
// 1, 2, … and every product of every composition becomes an order item numbered from there on,
// quantity kits × quantity per kit at the spread kit price; lines of the same product and price
// made in this run become one item. The new item set is built first and then applied whole
// through the order entry: when any step fails the items are put back as they were and the
// release reservation is given back; on success the release is marked used.

#include "sales/composicao_kit.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::sales {

// An order item as it stands before the insertion.
struct ItemPedidoAtual {
    int ITEM = 0;
    int COD_PROD = 0;
    double QTD = 0;
    double VR_UNIT = 0;
    double VR_TOTAL = 0;
};

// An order item the insertion creates.
struct ItemKitPedido {
    int ITEM = 0;
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    double QTD = 0;     // QTD_COMP × QTD_PROD, summed over the merged lines
    double VR_UNIT = 0; // the spread kit price
    // The composition items it carries (NUM_COMP, position in the composition).
    QList<std::pair<int, int>> origens;
};

struct PlanoKitsPedido {
    QList<int> removidos;                   // ITEMs of the earlier kit items
    double valorRemovido = 0;               // their VR_TOTAL
    QList<std::pair<int, int>> renumerados; // old ITEM → new ITEM of the items kept
    QList<ItemKitPedido> novos;
};

// The new item set: `itensKit` lists the order items of the earlier run.
PlanoKitsPedido MontaPlanoKitsPedido(const QList<ItemPedidoAtual> &itens,
                                     const QList<int> &itensKit,
                                     const QList<ComposicaoKit> &composicoes);

// What the order entry offers the insertion. Insere is the order entry's item call: it keys the
// product, applies the rules of keyed items and saves the item (or throws with the refusal).
class ItensPedidoKits {
public:
    virtual ~ItensPedidoKits() = default;
    virtual void Guarda() = 0;   // keeps the items and the order value as they are
    virtual void Restaura() = 0; // puts back what Guarda kept
    virtual void Remove(int item) = 0;
    virtual void Renumera(int de, int para) = 0;
    virtual void SubtraiValorPedido(double valor) = 0;
    virtual void Insere(const ItemKitPedido &item) = 0;
};

// Applies the plan whole. `conclui` runs last (marking the release used); a failure there or
// before restores the items, runs `desfaz` (giving the reservation back) and is rethrown.
void AplicaPlanoKitsPedido(ItensPedidoKits &pedido, const PlanoKitsPedido &plano,
                           const std::function<void()> &conclui,
                           const std::function<void()> &desfaz);

} // namespace tarvo::sales
