#pragma once

// The printed receivable titles by due date: grouped by due date, or by seller.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>

namespace tarvo::receivables {

struct CabecalhoTitVenc {
    QString empresa;
    QDateTime emissao;
    QString situacao;                         // "Abertos", "Liquidados" or "Ambos"
    QString filial;                           // the branch combo's text
    QString vendedores, cidades, itinerarios; // the code lists
    QString periodo;                          // "01/12/2026 até 31/12/2026"
};

// "[ Título por Vencimento ] - <situação>": a group per DT_VECTO kept on one page, "Sub Total:"
// and "Valor Total:".
report::Document ImprimeTitVencData(const db::RowSet &linhas, const CabecalhoTitVenc &cab);

// "[ Título por Vencimento ]" with "Situação:": a group per COD_VEND kept on one page, "Abertos:",
// "Pagos:" and "Total Geral:"; the payment date and the amounts paid only with `pagamentos`.
report::Document ImprimeTitVencVendedor(const db::RowSet &linhas, const CabecalhoTitVenc &cab,
                                        bool pagamentos);

} // namespace tarvo::receivables
