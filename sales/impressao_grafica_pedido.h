#pragma once

// The graphic print of one saved sales order: its print rows (CarregaDadosPedido), the three
// built-in designs of the stored report templates ("Pedido_Venda" and "Pedido_Venda2", one copy
// per page; "Pedido_Venda2Vias", the same half page twice on the sheet), the choice of design
// by the sales parameters, and the laid-out document or its PDF file. Printing it on a printer
// with no dialog is sales/ui/impressao_grafica_pedido_print.h.
//
// Print rows: one per item of the order that is not cancelled, in item order, each carrying the
// order header, customer (CNPJ/CPF and CEP masked), seller, branch phone, movement type, payment
// condition, instalments 1 to 3 (PARCELA_n, DT_VECTO_n, VR_PAR_n; all null for an instalment the
// title lacks), vehicle model, the itinerary of the order's batch and the distributor
// (EMPRESA_NOME, EMPRESA_ENDERECO, EMPRESA_DOCUMENTOS). The instalments are those of the invoice's title ('NF',
// branch COD_FIL_NF, title NF) once the order is invoiced (NF above 0), else those of the
// order's forecast title ('PD', branch COD_DIV, title COD_PED). The order's rows are there only
// when its seller, customer with the customer's city, branch and movement type exist.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/report/report_template.h"

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

inline const QString ModeloPedidoVenda = QStringLiteral("Pedido_Venda");
inline const QString ModeloPedidoVenda2 = QStringLiteral("Pedido_Venda2");
inline const QString ModeloPedidoVenda2Vias = QStringLiteral("Pedido_Venda2Vias");

// The print rows of one order of the company. Dates come back as QDate, amounts as doubles
// rounded to their scale (null where there is none, as an absent instalment).
db::RowSet CarregaDadosPedido(db::Database &db, int empresa, int pedido);

// The names of the built-in designs, and each design by name (Error for an unknown name).
QStringList ModelosImpressaoGrafica();
report::ReportTemplate ModeloImpressaoGrafica(const QString &nome);

// VD_PARAMETRO.TIPO_IMP_PED_VDA and QTDVIASIMPGRAFPED, trimmed (empty without a row).
struct ParametrosImpressaoGrafica {
    QString tipoImpressao;
    QString qtdVias;
};
ParametrosImpressaoGrafica LeParametrosImpressaoGrafica(db::Database &db);

// The design the print after save uses: "04" with one copy "Pedido_Venda", "04" with two
// "Pedido_Venda2", "18" "Pedido_Venda2Vias"; empty when nothing is to be printed.
QString ModeloImpressaoAposGravar(const ParametrosImpressaoGrafica &p);
// The design the print windows use: "Pedido_Venda2Vias" for type "18", else the window's own
// single-copy design.
QString ModeloImpressaoJanela(const ParametrosImpressaoGrafica &p, bool segundaJanela);
// Whether the design prints the user's name (the single-copy ones).
bool ModeloImprimeUsuario(const QString &nome);

// Lays the rows out with the named design; `usuario` fills USUARIO of the single-copy designs.
// Laying out measures texts, so these need a QGuiApplication.
report::Document MontaPedidoGrafico(const QString &modelo, const db::RowSet &dados,
                                    const QString &usuario);
// CarregaDadosPedido and MontaPedidoGrafico.
report::Document ImprimePedidoGrafico(db::Database &db, int empresa, int pedido,
                                      const QString &modelo, const QString &usuario);
// The same, written to a PDF file (Error when it cannot be written).
void GravaPedidoGraficoPdf(db::Database &db, int empresa, int pedido, const QString &modelo,
                           const QString &usuario, const QString &caminho);

} // namespace tarvo::sales
