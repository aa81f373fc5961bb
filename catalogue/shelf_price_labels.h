#pragma once

// Shelf price labels: two per row, ten rows per A4 page, for the products whose prices were
// just changed (the price-change windows fill the product list and print it).

#include "framework/report/page_model.h"

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// Lays out one label per row of `produtos` (DESCRICAO, DESC_MC, VR_VENDA and, when present,
// VR_VENDA_LSTPRC), in order from the first. The brand line is printed only when
// `habDigDescrProduto` is "S". The dataset is left past its last row.
report::Document ImprimeEtiquetasPreco(db::Dataset &produtos, const QString &habDigDescrProduto);
// The same with the stock parameter HAB_DIG_DESCR_PRODUTO read from CE_PARAMETRO.
report::Document ImprimeEtiquetasPreco(db::Database &db, db::Dataset &produtos);

// The three lines of one label.
struct EtiquetaPreco {
    QString descricao; // trimmed, at most 37 characters
    QString marca;     // trimmed brand, or empty
    QString preco;     // "###,##0.00"
};
EtiquetaPreco MontaEtiquetaPreco(db::Dataset &produtos, bool imprimeMarca);

// The user's label printer (TUSUARIOS.CFG_PATHPRINTER_ETIQUETA, trimmed); empty when none is
// configured, which prints on the default printer.
QString ImpressoraEtiquetasUsuario(db::Database &db, int empresa, int usuario);

} // namespace tarvo::catalogue
