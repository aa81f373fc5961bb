#pragma once

// Order print layouts (VD_LAYOUTS_PEDIDOS): one per company and branch, each with the stored
// report template that prints a sales order; the checks and writes of their register, the copy,
// the sample order of the preview, the print data and the two built-in designs.
//
// PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21 (PCOD_EMP, PCOD_DIV, PCOD_PED, PORDEM, PTIPO_DOC,
// PIMP_DEVOL_VINC) returns one row per item of the order that is not cancelled, each carrying
// the order header, the customer, the delivery address and the branch:
// - VR_BRUTO is the sum of the item totals; VR_TOTAL_COM_ST is VR_PEDIDO plus the items' ICMS ST
//   (PV_PED_ITEM_IMPOSTO); DT_VECTO_1..3 are the first three instalments' due dates;
//   PESO_BRUTO and PESO_LIQ the product's weights times the quantity; PERC_DIF_PRATIC_ORIG the
//   percentage of the price charged over the original price (0 when that is 0); VEICULO the
//   vehicle's plate, VEI_MOD_PED its model; ITINERARIO the customer's itinerary; FILIAL the
//   branch's trade name; DIV_FONE and DIV_TEL both the branch's phones.
// - VR_TOT_TRIB is the order's IPI plus ICMS ST (PV_PED_ITEM_IMPOSTO), as the order entry totals
//   it; RESTO_FATOR and RESTO_QTD break the item's quantity down (RestoDaQuantidade below) by
//   the product's PE_QTD and FATOR.
// - Columns with no source in the database yet come back null: VR_PAR_1..3 (the instalments
//   keep no value), FAX, CELULAR.
// - PORDEM orders the items: 0 stock sector then description, 1 class then description,
//   2 item sequence, 3 description (ties by item sequence).
// - PTIPO_DOC ("PD"/"NF") and PIMP_DEVOL_VINC are accepted for the callers that pass them;
//   there are no linked returns to print yet, so they change nothing.

#include "commercial/registros_comerciais.h"
#include "framework/db/row_set.h"
#include "framework/report/report_template.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

inline const QString TabelaLayoutsPedidos = QStringLiteral("VD_LAYOUTS_PEDIDOS");

// The order PCOD_PED of company PCOD_EMP and branch PCOD_DIV to print, as the header says.
struct PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PED = 0;
    int PORDEM = 0;
    QString PTIPO_DOC;
    QString PIMP_DEVOL_VINC;
};
db::RowSet PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21(db::Database &db,
                                               const PRC_ERP_CONSINF_IMPRESSAO_PEDIDO_21_Args &args);

// --- Register.

// The checks before saving, designing or previewing: a branch, a name, and no other layout of
// the company for the branch. Fields focused: COD_DIV or NOME_LAYOUT.
Recusa VerificaLayoutPedido(db::Database &db, int empresa, int filial, int codigo,
                            const QString &nome);
// Only the branch checks (leaving the branch field).
Recusa VerificaFilialLayoutPedido(db::Database &db, int empresa, int filial, int codigo);

// Stamps of a save: a new layout gets its code (next over the whole table), the user's
// nickname and the server's time in the _CAD columns; a changed one in the _ALT columns.
void CarimbaLayoutPedido(db::Database &db, db::Dataset &layout, bool inserindo,
                         const QString &apelido);

// The values a copy starts with: every column of the source except the code, branch, name and
// stamps; the name tells where it came from.
QVariantMap ValoresCopiaLayout(const QVariantMap &origem);

// The stored template text of a layout (empty when never designed).
QString ModeloLayoutPedido(db::Database &db, int empresa, int codigo);
void GravaModeloLayoutPedido(db::Database &db, int empresa, int codigo, const QString &texto);
// A copy takes its source's design: the company's layout `origem` lends its stored template
// (none when it has none) to `codigo`. Run in the transaction that saves the copy's row.
void CopiaModeloLayoutPedido(db::Database &db, int empresa, int origem, int codigo);
// The design saved from the layout window: the user's ALTERAR right on the window's menu row is
// checked again inside the transaction that writes it.
void SalvaDesignLayoutPedido(db::Database &db, int empresa, int usuario, const QString &sistema,
                             int menu, int item, int codigo, const QString &texto);

// --- Preview.

struct PedidoAmostra {
    bool existe = false;
    int empresa = 0;
    int filial = 0;
    int pedido = 0;
    QString tipoDocumento; // "PD" without invoice number, "NF" otherwise
};
// The company's latest finalised order that did not come from the point of sale.
PedidoAmostra PedidoAmostraLayout(db::Database &db, int empresa);

// VD_PARAMETRO.TIPO_ORD_IMPITPEDVEN (0 when unset).
int OrdemItensImpressao(db::Database &db);

// A quantity in whole packs of `tamanhoPacote` units, then whole factors of `tamanhoFator` units
// out of what is left, and the quantity left over (in the sales unit, exact to the thousandth).
// A size of 0 takes nothing: with neither size the whole quantity is left over.
struct RestoEmbalagem {
    qint64 pacotes = 0;
    qint64 fatores = 0;   // RESTO_FATOR
    double quantidade = 0; // RESTO_QTD
};
RestoEmbalagem RestoDaQuantidade(double qtd, double tamanhoPacote, double tamanhoFator);

// The print rows of an order (the routine above).
db::RowSet DadosImpressaoPedido(db::Database &db, int empresa, int filial, int pedido, int ordem,
                                const QString &tipoDocumento, const QString &impDevolucao);

// The built-in designs: full page, or half page (the same page twice on the sheet).
report::ReportTemplate ModeloPadraoPedido(bool meiaPagina);
// The design's caption in the designer.
QString TituloDesignerLayout(bool meiaPagina);

// The print rows as report rows, each with the print time as field IMPRESSAO (what the
// designs show after "Impressão:").
std::vector<report::Row> LinhasImpressaoPedido(const db::RowSet &dados, const QDateTime &impressao);

// Lays the order rows out with the template; the print time is the "Impressão:" value.
report::Document ImprimePedidoComLayout(const report::ReportTemplate &modelo,
                                        const db::RowSet &dados, const QDateTime &impressao);

// --- The read-only sales parameters shown with the layouts (label, shown value).
struct ParametroLayout {
    QString rotulo;
    QString valor;
};
QList<ParametroLayout> ParametrosLayoutPedido(db::Database &db);

} // namespace tarvo::commercial
