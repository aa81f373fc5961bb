#pragma once

// The connector service's status as the job monitor shows it. The service itself is a separate
// program: it keeps its own row of AFVC_SERVICO_STATUS, which this program only reads.

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct PRC_ERP_VALIDA_VOVIZAZEVU_Result {
    int COD_VALID = 0;
    QString ID_STATUS;      // "S" in order, "A" warning, "E" error
    QString ID_STATUS_DESC; // at most 50 characters
    QDateTime ULT_EXEC;     // the service's last execution
    QString VERSAO;
    QString AMBIENTE_NOME;
    QString AMBIENTE_DIRETORIO;
    QString MENSAGEM_VALIDACAO;
};

// The service's status row (the lowest COD_VALID); without one, an error status "Serviço de
// automação não encontrado".
PRC_ERP_VALIDA_VOVIZAZEVU_Result PRC_ERP_VALIDA_VOVIZAZEVU(db::Database &db);

// The information message of the service's status, line by line as the monitor shows it.
QString MensagemDadosExecucao(const PRC_ERP_VALIDA_VOVIZAZEVU_Result &status);

// The seconds the job monitor waits between two readings beyond the first (the company's
// PDAS_CONFIG.TIMER_REFRESH_AUTO); 0 without a configuration, a value or with a negative one.
int TempoRefreshAuto(db::Database &db, int company);

} // namespace tarvo::salesforce
