#pragma once

// The print of one purchase order: its print rows (PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA, one per
// item with the order's header, the company, the supplier, the buyer and the payment term), its
// instalments (…_PARCELAS), its weights (SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA),
// and the laid-out document: the company's custom layout when the first row of its
// CC_LAYOUT_PEDIDOS holds a template, else the standard layout.

#include "framework/core/errors.h"
#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// One row per item of the order of the company, in ITEM order: COD_EMP, COD_PED, DATA,
// PREV_ENTREGA, VALOR, VENDEDOR, OBS, SITUACAO, AUTORIZADOR, DT_HORA_AUT, COD_FORN,
// RAZAO_SOCIAL (company), FANTASIA (supplier), NOME (buyer), DESCR_CPG, ITEM, COD_PROD,
// COD_PROD_EXIB, DESCRICAO, UNID, QTD, QTD_BONIF, VR_UNIT, VR_TOTAL. An order without items
// has no rows.
db::RowSet PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA(db::Database &db, int empresa, int pedido);
// The order's instalments of the company (PARCELA, DT_VENCTO, VR_PARCELA), in due order.
db::RowSet PRC_ERP_CONS_IMPRESSAO_PEDIDO_COMPRA_PARCELAS(db::Database &db, int empresa, int pedido);
// Net and gross weight of the order's items of the company: the sum of each item's quantity
// (in the product's unit) times the product's PESO_LIQ and PESO_BRUTO; products without a
// weight count 0.
struct PesosPedido {
    double pesoLiquido = 0;
    double pesoBruto = 0;
};
PesosPedido SP_ERP_CONSPESOLIQUIDOPESOBRUTO_POR_PEDIDO_DE_COMPRA(db::Database &db, int empresa,
                                                                 int pedido);

// Whether the company prints a custom layout: its first CC_LAYOUT_PEDIDOS row (by CODIGO) has
// a template that reads. A template that does not read counts as none.
bool ExisteLayoutPersonalizado(db::Database &db, int empresa);

// The standard layout over the print rows.
report::Document PedidoCompraPadrao(const db::RowSet &itens, const PesosPedido &pesos,
                                    const QDateTime &emissao);

// The rows a custom layout runs over: each print row with the first instalment's PARCELA,
// DT_VENCTO and VR_PARCELA, and REGISTROS 1 for counts.
std::vector<report::Row> LinhasLayoutPersonalizado(const db::RowSet &itens,
                                                   const db::RowSet &parcelas);

// A print refused, with the text to show.
class ErroImpressaoPedidoCompra : public Error {
public:
    using Error::Error;
};

// The order's print: refused with ErroImpressaoPedidoCompra for a cancelled order ("Não é possível
// fazer a impressão de um pedido de compras cancelado!") and with the step's message when a query
// or the template fails. The custom layout runs over the print rows, each carrying the first
// instalment's PARCELA, DT_VENCTO and VR_PARCELA.
report::Document ImprimePedidoCompra(db::Database &db, int empresa, int pedido);

} // namespace tarvo::purchasing
