#pragma once

// The printed list of the purchase suggestion: the rows the grid shows (as filtered), in the
// unit the grid shows them.

#include "framework/report/page_model.h"
#include "purchasing/sugestao_compras_regras.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tarvo::purchasing {

struct CabecalhoSugestao {
    QString filiais, mercadorias, fabricantes, classes;
    QString fornecedor; // "code - trade name"; blank hides the line and its label
    QDate inicio, fim;  // the sales period
    QDateTime emissao;
};

report::Document ImprimeSugestaoCompras(const std::vector<SugestaoCompra *> &rows,
                                        UnidadeDestaque unidade, const CabecalhoSugestao &c);

} // namespace tarvo::purchasing
