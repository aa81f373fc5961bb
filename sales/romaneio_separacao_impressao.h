#pragma once

// The picking list's pages (A4 portrait, Courier New 10, 6.35 mm margins): "Pedidos Para
// Separação", one block per order with its items and, with box marking on, one blank per box
// under the item for its weight; and "Produtos Para Separação", the product summary by sector
// and class (or class and sector) with the weights. Positions are those of the list's layout in
// mm from the margin.

#include "framework/report/page_model.h"
#include "sales/lote_digitacao.h"
#include "sales/romaneio_separacao.h"

#include <QDateTime>
#include <QString>

namespace tarvo::sales {

// What every page header shows.
struct CabecalhoRomaneio {
    QDateTime emissao;
    QString usuario;  // the user's name
    QString situacao; // 'S' "P/ Separação", other "Em Processo"
    QString lote;     // the lot line, or empty
};

// The lists' Courier New of that size.
report::Font FonteRomaneio(double pontos = 10, bool negrito = false);

// "Lote: 12 | Itinerário - CENTRO | Veículo - VW 8150 | Data do Lote: 18/12/2026"
QString LinhaLoteRomaneio(const LoteDigitacao &lote);

// The marker memo's lines of an item: "________  " per box, nine to a line; none without
// box marking or without whole boxes.
QStringList MarcadoresCaixas(double caixas, bool marcacao);

// `comPreco`: the layout of list V, the customer by trade name, each item with its price and no
// boxes or factor, the order's remark after its items, the delivery windows always shown.
report::Document MontaRomaneioPedidos(const QList<PedidoRomaneio> &pedidos,
                                      const CabecalhoRomaneio &cabecalho, bool marcacaoCaixas,
                                      const PesosRomaneio &pesos, bool cxaPal,
                                      bool comPreco = false);

// `quebraPagina`: each first-level group on its own page, with its signature footer.
// `pedidosNoTopo`: list VII's "Pedidos: 1 | 2 | …" above the column titles of the first page.
report::Document MontaRomaneioProdutos(const QList<ProdutoRomaneio> &produtos,
                                       const CabecalhoRomaneio &cabecalho,
                                       AgrupamentoProdutos agrupamento, bool quebraPagina,
                                       const PesosRomaneio &pesos,
                                       const QList<int> &pedidosNoTopo = {});

// List VI's "FICHA DE SEPARAÇÃO" (80 × 105 mm, Arial): per order its header with the lot's
// itinerary and the items with their bar codes, each description on one line of 35 characters
// and, when longer, a second one with characters 36 to 60.
report::Document MontaFichaSeparacao(const QList<PedidoRomaneio> &pedidos,
                                     const QDateTime &emissao, bool cxaPal);

} // namespace tarvo::sales
