#pragma once

// pprptResumoCompras ":: NFe Entrada - Resumo Compras ::": the purchase summary of a receipt on
// landscape A4, one shaded line per link line (the shade follows the product), the totals of
// the differences and, in the header, the document's and the order's due dates.

#include "framework/report/page_model.h"
#include "receipt/entrada/resumo_compras.h"

#include <QDateTime>

class QWidget;

namespace tarvo::receipt {

report::Document pprptResumoCompras(const ResumoCompras &resumo, const QDateTime &emissao);

// btnResumoComprasClick: the summary in the preview, or the message without linked orders.
void MostraResumoCompras(NFeEntrada &recebimento, QWidget *parent);

} // namespace tarvo::receipt
