#pragma once

// The printed weekly payables follow-up: landscape pages of five day columns, each day at the
// top of a new column.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>

namespace tarvo::payables {

struct ImpressaoAcompSemanal {
    QString empresa;
    QDateTime emissao;
    QDate inicio;
    QDate fim;
    QString situacao; // "Abertos", "Liquidados" or "Aberto/Liquidados"
};

// ":: Análise Boletos/Duplicatas - CP ::" by day and branch, the page footer with the sum so far,
// the average per row so far and the two daily averages (MEDIA_FORN, MEDIA_DESP of `medias`).
report::Document ImprimeAcompSemanalTitulos(const db::RowSet &linhas, const db::RowSet &medias,
                                            const ImpressaoAcompSemanal &p);

// ":: Análise de Cheques - CP ::" by day, bank and branch.
report::Document ImprimeAcompSemanalCheques(const db::RowSet &linhas,
                                            const ImpressaoAcompSemanal &p);

// ":: Análise Sintética - Títulos/Cheques - CP ::" by day and branch, a line per kind.
report::Document ImprimeAcompSemanalSintetico(const db::RowSet &linhas,
                                              const ImpressaoAcompSemanal &p);

} // namespace tarvo::payables
