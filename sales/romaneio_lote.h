#pragma once

// The lot order prints "Romaneio de Separação II", "III" and "IV": a text-style page routine in
// mm (Courier New 10), two orders to a page, then (II and III) the product summary and the total
// weights. II prints the products summed by sector and class, III one line per item. IV prints
// a bonus order inside its order, the delivery address, the items' services and page numbers,
// and breaks an order first on its page every 44 items. An order that does not fit its page (also one in the lower
// half) goes on on a new page with its block repeated. The compact installation uses a smaller
// top, puts the second order higher, breaks long orders every 44 items and prints no summary.

#include "framework/report/page_model.h"
#include "sales/lote_digitacao.h"
#include "sales/romaneio_separacao.h"
#include "sales/sales_parameters.h"

#include <QDateTime>
#include <QString>

namespace tarvo::sales {

struct OpcoesRomaneioLote {
    int modo = 2; // 2, 3 or 4
    bool compacta = false;
    QString lote; // the lot line, or empty
    QDateTime dataHora; // the server's
    QString usuario;
    bool cxaPal = false; // skip items of sectors not picked by box or pallet
    int TIPOFORMPED = 0;
    SalesParameters parametros;
};

// The lot line of these prints: "LOTE 12 : Itinerário - CENTRO Veículo - VW   Data do Lote: …"
QString LinhaLoteImpressao(const LoteDigitacao &lote);

// The product summary rows of III: one per item of the orders, by description.
QList<ProdutoRomaneio> ItensResumoRomaneio(const QList<PedidoRomaneio> &pedidos);

// `produtos`: II's sums (ProdutosRomaneio by sector and class) or III's rows.
report::Document MontaRomaneioLote(const QList<PedidoRomaneio> &pedidos,
                                   const QList<ProdutoRomaneio> &produtos,
                                   const PesosRomaneio &pesos, const OpcoesRomaneioLote &opcoes);

} // namespace tarvo::sales
