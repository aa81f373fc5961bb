#pragma once

// The printouts of the commission report on settled receivables: the analytic one (a line per
// instalment, the summary, the deductions and the seller's receipt), the supervisor's (the
// base and share, the deductions and the supervisor's receipt) and the synthetic one (a line
// per seller). A4 portrait, margins 6.35 mm.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::payables {

struct ReciboComissao {
    QString pagador;    // the branch's corporate name
    double valor = 0;   // the amount paid
    QString referencia; // " Títulos liquidados de … a …"
    QString localData;  // "CIDADE, 05 de Janeiro de 2027"
    QString assinatura; // the payee's name
    QDate baixadoEm;
};

struct ImpressaoComissaoCR {
    QDateTime emissao;
    QDate ini, fim;
    QString tipoConsulta, supervisor, vendedor, ordenacao, tipo;
    db::RowSet comissoes;
    // Deductions of the payment (TITULO, TIPO, SERIE, STR_PARCELA, NOME_FANTASIA, DT_EMISSAO,
    // VR_PAR_BRUTO, DESCONTO, VR_PAR_LIQ); none: the list is not printed.
    db::RowSet deducoes;
    bool comRecibo = false;
    ReciboComissao recibo;
    // The supervisor report's group.
    QString nomeSupervisor;
    double percSupervisor = 0;
    double baseSupervisor = 0;
};

report::Document MontaComissaoAnalitico(const ImpressaoComissaoCR &impressao);
report::Document MontaComissaoSupervisor(const ImpressaoComissaoCR &impressao);
report::Document MontaComissaoSintetico(const ImpressaoComissaoCR &impressao);

} // namespace tarvo::payables
