#pragma once

// The credit and punctuality reports: the customers' punctuality rating
// (PRC_ERP_CR_ASSIDUIDADE) and their credit-limit position (PRC_ERP_CONSLIMITECREDITO).

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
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

// The rating report's search (the selection rule at its body).
struct PRC_ERP_CR_ASSIDUIDADE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_VEND = 0;
    int PAGRUP = 0;
    int PORDEM = 0;
    int PTIPO_ORDEM = 0;
    int PSIT_CLI = 0;
    int PQTD_DIAS_INAD = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QDate PDT_BASE;
    int PCOD_PAGTO = 0;
};
db::RowSet PRC_ERP_CR_ASSIDUIDADE(db::Database &db, const PRC_ERP_CR_ASSIDUIDADE_Args &args);

// The credit limit report's search (the selection rule at its body); the validity period
// PDT_LIM_CRED_INI..PDT_LIM_CRED_FIM applies when PPER_LIM_CRED is "S".
struct PRC_ERP_CONSLIMITECREDITO_Args {
    int PCOD_EMP = 0;
    int PCOD_CLI = 0;
    int PCOD_VEND = 0;
    int PSETOR = 0;
    int PCPG = 0;
    int PCOD_CID = 0;
    int PTIPO_ORDEM = 0;
    int PSITUACAO_CLI = 0;
    int PREGRA_CRED = 0;
    QDate PDT_REGRA_CRED;
    int PTIPO_NOME = 0;
    QString PPER_LIM_CRED;
    QDate PDT_LIM_CRED_INI;
    QDate PDT_LIM_CRED_FIM;
};
db::RowSet PRC_ERP_CONSLIMITECREDITO(db::Database &db, const PRC_ERP_CONSLIMITECREDITO_Args &args);

} // namespace tarvo::receivables
