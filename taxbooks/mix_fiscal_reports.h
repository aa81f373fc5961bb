#pragma once

// The Mix Fiscal lists as printed: PIS/COFINS and ICMS, the whole list or the products a run
// updated ("Produtos Atualizados por:" with the user's short name), A4 landscape.

#include "framework/report/page_model.h"
#include "taxbooks/mix_fiscal_icms.h"

#include <QDateTime>

namespace tarvo::taxbooks {

// `atualizadoPor` empty: the whole list; else the report of the products updated.
report::Document RelatorioPISCOFINS(const QList<CorrecaoPISCOFINS> &linhas,
                                    const QDateTime &emissao, const QString &atualizadoPor);
report::Document RelatorioICMS(const QList<CorrecaoICMS> &linhas, const RelacaoMXF *relacao,
                               const QDateTime &emissao, const QString &atualizadoPor);

} // namespace tarvo::taxbooks
