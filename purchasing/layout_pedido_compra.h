#pragma once

// The company's own purchase-order layout (CC_LAYOUT_PEDIDOS, at most one row per company): the
// save of its row, the stored template (framework/report/report_template's text, kept in
// TEMPLATE of the row named by DESCRICAO), the design a new layout starts from, and the
// preview over a sample order. A template names only fields of the order's print rows
// (purchasing/impressao_pedido_compra.h); it holds no SQL.

#include "framework/core/errors.h"
#include "framework/report/page_model.h"
#include "framework/report/report_template.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

// A refusal or a failed step of the layout window, with the text to show.
class ErroLayoutPedidoCompra : public Error {
public:
    using Error::Error;
};

// How many layout rows the company has ("Novo" is offered only while none).
int QuantidadeLayoutsPedidoCompra(db::Database &db, int empresa);

// Checks and saves the layout row of the dataset (inserting or editing) of the company, in one
// transaction: "Informe uma descrição para o layout!" for a blank description; a new row gets
// its code, the company and the creation stamp (the user's nickname and the server's time), an
// edited one the alteration stamp. A second layout of the company is refused.
void GravaLayoutPedidoCompra(db::Database &db, db::Dataset &row, int empresa,
                             const QString &apelido);

// The stored template of the company's row named `descricao`; none when its TEMPLATE is empty.
// Throws ErroLayoutPedidoCompra when the stored text does not read.
std::optional<report::ReportTemplate> TemplateLayoutPedidoCompra(db::Database &db, int empresa,
                                                                 const QString &descricao);
// Writes the template to TEMPLATE of the company's row named `descricao`.
void GravaTemplateLayoutPedidoCompra(db::Database &db, int empresa, const QString &descricao,
                                     const report::ReportTemplate &modelo);

// The design of the standard order print as a template over the print rows' fields: where a
// company's own layout starts.
report::ReportTemplate LayoutPadraoPedidoCompra();

// The sample order of the preview: the company's highest order not cancelled, else 1.
int PedidoAmostraLayout(db::Database &db, int empresa);

// The order's rows as a custom layout reads them: the print rows, each with the first
// instalment's PARCELA, DT_VENCTO, VR_PARCELA and REGISTROS 1 (for counts). Throws
// ErroLayoutPedidoCompra with the step's message when a query fails.
std::vector<report::Row> LinhasLayoutPedidoCompra(db::Database &db, int empresa, int pedido);

// The preview of the company's layout named `descricao` over the sample order: refused with
// "É necessário a criação do layout antes de seu preview!" when it has no template.
report::Document PreviewLayoutPedidoCompra(db::Database &db, int empresa, const QString &descricao);

} // namespace tarvo::purchasing
