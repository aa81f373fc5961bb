#pragma once

// Filling a keyed invoice's line from its product: the price (the invoice's price list, else
// the purchase value for a supplier or a transfer, else the sale value), the PIS, COFINS and
// IPI of the treatment and the product's tax lines, and the tax situation of the product
// under the header's CFOP (the item tax lookups); and the item block's other rules: deleting a
// line and changing the price list. The line's tax values are the totals' work.

#include "invoicing/nota_digitada.h"

#include <QHash>

namespace tarvo::invoicing {

// The product a line names, read by CODBARRAS and then by COD_PROD.
struct ProdutoLinhaNota {
    int codProd = 0;
    QString codBarras, descricao;
    double vrVenda = 0, vrCompra = 0;
};
std::optional<ProdutoLinhaNota> LeProdutoLinhaNota(db::Database &db, int empresa,
                                                   const QString &produto);

// Fills line `item` from the product typed in its PRODUTO: "Produto não cadastrado", "CFOP
// deve ser preenchido !" and "CFOP não encontrado!" refuse it; PRODUTO then holds COD_PROD. The
// product read comes back in `produto` for the window's description and stock.
std::optional<RecusaNf> PreencheLinhaNota(db::Database &db, NotaDigitada &nota, int item,
                                          ProdutoLinhaNota &produto);

// The PIS, COFINS, IPI and tax situation of line `item` for product `codProd`, as a keyed line
// gets them (the order import fills its lines with them).
void AplicaTributosLinhaNota(db::Database &db, NotaDigitada &nota, int item, int codProd);

// The invoice's products (COD_PROD and DESCRICAO) by the code its lines hold, a bar code or a
// product code, in one statement.
QHash<QString, ProdutoLinhaNota> ProdutosLinhasNota(db::Database &db, const NotaDigitada &nota);

// Removes line `item` with its lots, import declarations, additions, export rows and order
// discount; the form
// gets its line back. False when there is no such line.
bool ExcluiLinhaNota(NotaDigitada &nota, int item);

// Removes, as ExcluiLinhaNota, every line left without a product (an ICMS credit line names
// its description instead): a line opened and never filled is not part of the invoice.
void RetiraLinhasVaziasNota(NotaDigitada &nota);

// A price list may change only while the invoice has no line.
std::optional<RecusaNf> RecusaTrocaListaPreco(const NotaDigitada &nota);

} // namespace tarvo::invoicing
