#pragma once

// The fiscal book and report windows of the invoice menu, each a description of
// TfrmRelatorioFiscal (invoicing/ui/frm_relatorio_fiscal.h), and the fiscal twin of the stock
// movement window.

#include "invoicing/ui/frm_relatorio_fiscal.h"

#include <QList>

namespace tarvo::invoicing {

// Every member, by class name.
QList<DefinicaoRelatorioFiscal> definicoesRelatoriosFiscais();

// Registers each member's window class (one instance each), TfrmRelacaoCanhotos and
// TfrmMovtoEstoqFiscUltFechto.
void registerRelatoriosFiscaisWindows();

} // namespace tarvo::invoicing
