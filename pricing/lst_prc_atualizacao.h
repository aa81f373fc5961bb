#pragma once

// The row calculations of the price-list update windows: a list item of the product being
// walked (VD_LISTAPRECO_ITEM: PERC_LUCRO, VR_VENDA, DESCONTO_MAXIMO, VLR_MIN) and its quantity
// ranges (VD_LISTAPRECO_ITEMQTD: PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO), from the product's
// values. Every formula is the price service's (pricing/price_formation.h); a division by a
// product price, cost or sale value of 0 leaves the derived field as it was.

#include "pricing/price_formation.h"

namespace tarvo::db {
class Dataset;
}

namespace tarvo::pricing {

// The product values a list row is formed from (the branch's with prices per branch).
struct ProdutoAtualizacao {
    double vrCompra = 0;
    double vrVenda = 0;
    double vrStCusto = 0;
};

// --- List rows of the window on the standard price. The base B is the product's purchase
// price for a row of a list following the cost (TIPO_ALTERACAO 1), its sale price otherwise.
double BaseReajuste(const db::Dataset &linha, const ProdutoAtualizacao &p);
// VR_VENDA from PERC_LUCRO.
void CalcVrVenda(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p);
// PERC_LUCRO from VR_VENDA.
void CalcReaj(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p);
// VLR_MIN from DESCONTO_MAXIMO.
void CalcVrMin(db::Dataset &linha, ModoLista modo);
// DESCONTO_MAXIMO from VLR_MIN.
void CalcDesc(db::Dataset &linha, ModoLista modo);
// A margin typed over the purchase price: VR_VENDA from it, then PERC_LUCRO and VLR_MIN.
void MargemDigitada(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p, double margem);
// A new row once its list is chosen: the standard price, the smallest discount, no commission,
// active and not highlighted.
void NovaLinhaLista(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p);

// --- Quantity ranges, from a base: the product's sale price on the standard-price window, its
// purchase price plus tax substitution on the cost window.
// VLR_VENDA from a typed PERC_REAJUSTE.
void FaixaReajusteDigitado(db::Dataset &faixa, ModoLista modo, double base);
// PERC_REAJUSTE from a typed VLR_VENDA (to the cent: 11.55 on 10.00 gives 15.50).
void FaixaVendaDigitada(db::Dataset &faixa, ModoLista modo, double base);
// PERC_DESCONTO from a typed minimum value (nothing for 0 or a range without price).
void FaixaMinimoDigitado(db::Dataset &faixa, double minimo);
// A range with a price but no discount takes the smallest one.
void FaixaDescontoMinimo(db::Dataset &faixa);

// Deletes the current list item with what its dataset's events delete alongside (its quantity
// ranges), in one transaction: all of it or nothing.
void ExcluiItemLista(db::Dataset &lista);

} // namespace tarvo::pricing
