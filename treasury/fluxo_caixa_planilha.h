#pragma once

// The cash flow's formatted worksheet: the page's table as the grid holds it (hidden rows left
// out, values as shown), the branch and value-format labels, a three-line header per period,
// heads merged and totals on silver, the rows after the first on cream, negatives red.

#include "framework/core/xlsx_writer.h"
#include "treasury/fluxo_caixa.h"

namespace tarvo::treasury {

struct CabecalhoPlanilhaFluxo {
    QString filial;  // "Filial: …"
    QString valores; // "Valores em Reais" / "… sem Centavos"
};

// The columns: "Evento", "OP.", each period with a start date, "Total".
XlsxWriter PlanilhaFluxoCaixa(const QList<LinhaFluxoCaixa> &linhas, TipoFluxoCaixa tipo,
                              const QList<PeriodoFluxoCaixa> &periodos,
                              const CabecalhoPlanilhaFluxo &cabecalho);

QString NomePlanilhaFluxo(TipoFluxoCaixa tipo); // "Fluxo de Caixa - Previsão" / "- Realizado"

} // namespace tarvo::treasury
