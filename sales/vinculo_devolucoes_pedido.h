#pragma once

// The returns-link dialog of the order entry: whether the customer has returns to warn about,
// the grid's key rule, the total of the marked returns checked against the order, and the save
// that keeps the marked rows in the in-memory dataset until the order's save writes the links
// (GravaDevolucoesVinculadasPedido).

#include <QChar>
#include <QString>

#include <optional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::sales {

inline constexpr char kMsgDevolucaoMaiorPedido[] =
    "O total da devolução é maior que o Pedido Faturado";

// Queries the linkable returns (ConsultaDevolucoesVinculaveis) into `query`; true when there is
// at least one, so the link button blinks.
bool AlertaDevolucao(db::Dataset &query, int company, int branch, int customer, int order);

// The grid's key rule: Backspace passes; "s"/"S" and "n"/"N" pass upper-cased; anything else is
// swallowed (nothing).
std::optional<QChar> TeclaVinculaDevolucao(QChar key);

// The returned amount of the marked rows (VINCULA "S"): the sum of −VALOR, positive. The
// dataset's current row is kept.
double TotalDevolucoesMarcadas(db::Dataset &table);

// The total as the dialog shows it, with the instalments' sign ("-50,00").
QString TextoTotalDevolucao(double total);

// "Total": posts a pending edit, sums the marked rows into `total` and refuses, with
// kMsgDevolucaoMaiorPedido (kind "I"), a total above the order's VR_PEDIDO. True when it fits.
bool TotalizaDevolucoes(db::Dataset &table, double vrPedido, double &total);

// "Salvar": a row being edited is posted when it has a COD_FIL and cancelled otherwise (a blank
// row started from the grid is dropped, the loaded rows stay); then "Total". True when the
// dialog may close as saved; false keeps it open.
bool SalvaDevolucoesVinculadas(db::Dataset &table, double vrPedido, double &total);

// Closing without saving links nothing: the in-memory rows are dropped.
void DescartaDevolucoesVinculadas(db::Dataset &table);

} // namespace tarvo::sales
