#pragma once

// The credit and punctuality reports: the customers' punctuality rating
// (PRC_ERP_CR_ASSIDUIDADE) and their credit-limit position (PRC_ERP_CONSLIMITECREDITO).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::receivables {

struct CabecalhoAssiduidade {
    QString empresa;
    QString periodoIni;
    QString periodoFim;
    QString dataBase;
    QString ordenacao;
    int diasInadimplencia = 30;
    QString condPagto;
    bool porVendedor = false;
    QDateTime emissao;
};
report::Document ImprimeAssiduidade(const db::RowSet &rows, const CabecalhoAssiduidade &cab);

struct CabecalhoLimiteCredito {
    QString empresa;
    QString cliente = QStringLiteral("Todos");
    QString situacao = QStringLiteral("Todos");
    QString regra = QStringLiteral("Todos");
    QString condPagto;
    QString vendedor;
    QString cidade;
    bool razaoSocial = false;
    QDateTime emissao;
};
// The available block never prints a negative figure: "0" and "0,00" instead.
report::Document ImprimeLimiteCredito(const db::RowSet &rows, const CabecalhoLimiteCredito &cab);

void registerRelatoriosCreditoRoutines();

} // namespace tarvo::receivables
