#pragma once

// The layouts of the fiscal books and of the fiscal report family (invoicing/layout_fiscal.h),
// each over the rows of its routine. The windows print them in the preview.

#include "invoicing/layout_fiscal.h"
#include "invoicing/livro_fiscal_periodo.h"

#include <QDate>
#include <QString>

namespace tarvo::invoicing {

// The header filters every book shares.
struct FiltroImpressao {
    QString filial; // the branch line of the combo
    QDate inicio;
    QDate fim;
    int tipoData = 0; // the date type passed (date-column wording)
    // The chosen branch's firm, state registration and CNPJ: the registers' block shows them
    // when the period has no documents to read them from (empty when no branch is chosen).
    FilialLivro dadosFilial;
};

// --- Books.
LayoutFiscal LayoutLivroEntradas(const FiltroImpressao &f);
LayoutFiscal LayoutLivroSaidas(const FiltroImpressao &f);
LayoutFiscal LayoutRegistroEntradas(const FiltroImpressao &f);
LayoutFiscal LayoutRegistroSaidas(const FiltroImpressao &f);
LayoutFiscal LayoutRegistroSintetico(const FiltroImpressao &f, bool entradas);
LayoutFiscal LayoutResumoCfop(const FiltroImpressao &f, bool entradas);
LayoutFiscal LayoutResumoUf(const FiltroImpressao &f, bool entradas);
LayoutFiscal LayoutEntradasSinteticoPorNf(const FiltroImpressao &f);
LayoutFiscal LayoutRelacaoFiscalProdutos(const FiltroImpressao &f);

// --- The report family.
LayoutFiscal LayoutFaturamento(const FiltroImpressao &f, bool agrupaPorOperacao);
LayoutFiscal LayoutCanceladas(const FiltroImpressao &f);
LayoutFiscal LayoutInutilizadas(const FiltroImpressao &f);
LayoutFiscal LayoutDenegadas(const FiltroImpressao &f, const QString &tipo);
LayoutFiscal LayoutProdutosEmitidos(const FiltroImpressao &f, bool todasFiliais);
LayoutFiscal LayoutAliquotasIcms(const FiltroImpressao &f, bool porAliquota, bool sintetico);
LayoutFiscal LayoutAnaliticoSaidas(const FiltroImpressao &f);
LayoutFiscal LayoutAnaliticoEntradas(const FiltroImpressao &f);
// "Todos" (`todos`) prints the period's PIS and COFINS net (the rows' VR_DEBCRED_*) in place of
// their sums in the summary.
LayoutFiscal LayoutPisCofins(const FiltroImpressao &f, const db::RowSet &rows, bool todos);
LayoutFiscal LayoutCustoMedio(const QString &filial, const QString &mesAno);

// The rows as the layouts read them: the faturamento's operation heading ("Entradas" for EST
// "E", else "Saídas").
db::RowSet PreparaFaturamento(const db::RowSet &rows);
// The cancelled list's second line (CANCELAMENTO) and its per-invoice key (CHAVE_NF).
db::RowSet PreparaCanceladas(const db::RowSet &rows);
// The average cost's product text, code "-" description (PRODUTO).
db::RowSet PreparaCustoMedio(const db::RowSet &rows);

} // namespace tarvo::invoicing
