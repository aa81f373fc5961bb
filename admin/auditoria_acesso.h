#pragma once

// The access audit's reads, of the current company only: the routine-usage log
// (TAUDITORIA_USUARIOS) searched by user, routine or dates, and the register-change log
// (TLOG_CADASTRO) of a period through PRC_ERP_CONS_LOG. Values are bound; nothing is written.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

enum class BuscaAuditoria { Todos, Usuario, Rotina, Data };

struct FiltroAuditoria {
    BuscaAuditoria modo = BuscaAuditoria::Todos;
    QString texto;           // Usuario, Rotina: the typed text
    bool semelhanca = false; // "Por Semelhança": containing the text, else equal to it
    QDate inicio, fim;       // Data: both days included
};

// USUARIO, DATA, HORA, ROTINA, ESTACAO of the company's usage rows that pass the filter, by
// DATA, HORA.
db::RowSet PesquisaAuditoriaUsuarios(db::Database &db, int empresa, const FiltroAuditoria &filtro);

// The first date of the "Data" search as typed ("dd/mm/yy"): the refusal to show ("Informe a
// data inicial", "A data 31/02/24 é inválida."), empty when it reads as a date.
QString RecusaDataInicialAuditoria(const QString &digitada);

// PRC_ERP_CONS_LOG: the company's change-log rows whose DATA_HORA lies in the period (both
// ends included), by DATA_HORA: ROTINA, TABELA, USUARIO, DATA_HORA, DATA (its day), ACAO,
// FLASH_ANTERIOR, FLASH_ATUAL, ESTACAO.
struct ConsLogArgs {
    int PCOD_EMP = 0;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
};
db::RowSet PRC_ERP_CONS_LOG(db::Database &db, const ConsLogArgs &args);

} // namespace tarvo::admin
