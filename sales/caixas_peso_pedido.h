#pragma once

// Goods sold by weight: an item's quantity in kilograms is the sum of its boxes (volumes,
// PV_PED_ITEM_VOLUMES), weighed one by one or generated as standard boxes, and finalisation
// wants boxes for every item. The window keeps the boxes in tbVolumes2; these rules work on
// their plain values.

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct CaixaItemPedido {
    int NUM_CAIXA = 0;
    double PESO_CX = 0; // kilograms, 3 decimals
};

// The item's QTD: Σ PESO_CX at 3 decimals. QTD_VOLUMES_IT is the number of boxes.
double QtdCaixasItem(const QList<CaixaItemPedido> &caixas);

// "Kilos": a box of that weight numbered after the last one.
void AdicionaCaixaPesada(QList<CaixaItemPedido> &caixas, double peso);

// ExcluiCaixaAtual: the box at `indice` leaves and the others are numbered 1.. in their order.
void ExcluiCaixaAtual(QList<CaixaItemPedido> &caixas, qsizetype indice);

// "Caixa Padrão": `quantidade` boxes of `peso` kilograms numbered from `primeira`.
QList<CaixaItemPedido> CaixasPadrao(int quantidade, double peso, int primeira = 1);

// The dialog's checks over its texts ("Qtd. Caixas", "Peso por Caixa"), in their order: the
// message of the first that fails, empty when both pass. `campoPeso` tells which field the
// focus returns to.
QString ValidaCaixaPadrao(const QString &qtdCaixas, const QString &pesoPorCaixa, bool &campoPeso);

// What finalisation reads of an item and of its product.
struct ItemCaixasPedido {
    int ITEM = 0;
    int COD_PROD = 0;
    bool cancelado = false;
    int caixas = 0;    // boxes the item has
    double PE_QTD = 0; // the item's pack count
};
struct ProdutoCaixasPedido {
    bool multiplos = false; // FAT_OBRGMULTUNDSAUX "S"
    double PE_QTD = 0;      // the product's pack quantity
};

// The boxes finalisation generates in place of an item's own.
struct CaixasGeradasItem {
    int ITEM = 0;
    QList<CaixaItemPedido> caixas; // QTD_VOLUMES_IT := their count
};

struct ValidacaoCaixasPedido {
    bool ok = true;
    QString mensagem;                 // shown (kind "I") when the check fails
    QList<CaixasGeradasItem> geradas; // for the items before the failure, too
};

// ValidaCaixasPedido with VALIDA_VOLUME_PESO_PADRAO = `parametro`: "S" wants boxes on every item
// not cancelled; "N" wants them on items whose product is not sold in multiples, and for a
// product sold in multiples with a PE_QTD replaces the item's boxes by the item's PE_QTD (whole)
// boxes of the product's PE_QTD; any other value checks nothing.
ValidacaoCaixasPedido
ValidaCaixasPedido(const QList<ItemCaixasPedido> &itens, const QString &parametro,
                   const std::function<ProdutoCaixasPedido(int produto)> &produto);

// The product lookup of the check over the current company's CE_PRODUTOS; a failed read of the
// multiples flag is shown and answers false (ProdutoFaturaMultiploUnidAux).
ProdutoCaixasPedido LeProdutoCaixasPedido(db::Database &db, int produto);

} // namespace tarvo::sales
