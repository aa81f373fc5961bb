#pragma once

// The printed open and overdue payable titles: the shared header with the filter lines, a
// detail line per instalment with its observation line (tall when the chosen observation is
// filled, short when blank), the group and report counts and sums.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "payables/ui/filtro_titulos_pagar.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::payables {

struct ImpressaoTitulosPagar {
    QString empresa;
    QDateTime emissao;
    CabecalhoFiltrosPagar filtros;
    bool observacaoDaParcela = false;
};

// The detail band's heights in mm (the layouts' 0.3229/0.1979 inch and 0.3333/0.1875).
inline constexpr double kAbertoAltoMm = 8.2;
inline constexpr double kAbertoBaixoMm = 5.03;
inline constexpr double kAtrasoAltoMm = 8.47;
inline constexpr double kAtrasoBaixoMm = 4.76;

enum class LeiauteAbertos { Fornecedor, Despesa, Geral };

// "Contas a Pagar - Títulos em Aberto": the period "De ... Até ..." with "por Emissão" (date
// type 0) or "por Vencimento" (1), grouped by supplier, expense account or QUEBRA.
report::Document ImprimeTitulosAbertosPagar(const db::RowSet &linhas,
                                            const ImpressaoTitulosPagar &p, LeiauteAbertos leiaute,
                                            const QDate &de, const QDate &ate, int tipoData);

// "Títulos em Atraso" at a base date; the name column's caption follows the origin.
report::Document ImprimeTitulosAtrasoPagar(const db::RowSet &linhas,
                                           const ImpressaoTitulosPagar &p, int origem,
                                           const QDate &base);

// "[ Contas a Pagar - Títulos por Vencimento - <situação>]" by due date: a row without FLAG
// (an issued cheque) prints its bank data in place of the two observations.
report::Document ImprimeTitulosVencimentoPagar(const db::RowSet &linhas,
                                               const ImpressaoTitulosPagar &p,
                                               const QString &situacao, const QString &boleto,
                                               const QDate &de, const QDate &ate);

// "[ Contas a Pagar - Títulos por Emissão ]" by issue date, the payment date column only when
// `comPagamento`, the average payment term in the summary.
report::Document ImprimeTitulosEmissaoPagar(const db::RowSet &linhas,
                                            const ImpressaoTitulosPagar &p, int origem,
                                            bool comPagamento, double prazoMedio,
                                            const QDate &de, const QDate &ate);

// "[ Contas a Pagar - Títulos por Pagamento - Analítico ]" or "- Sintético ]", by creditor
// (COD_FORN_FLAG) under "Fornecedor: " or "Despesa: " by the row's FLAG.
report::Document ImprimeTitulosPagamentoPagar(const db::RowSet &linhas,
                                              const ImpressaoTitulosPagar &p, bool analitico,
                                              const QDate &de, const QDate &ate);

} // namespace tarvo::payables
