#pragma once

// What the job monitor shows under a listed schedule: the detail of its job (by the job's kind,
// told by its first positive key) and of its schedule (by its periodicity), each read for the
// one row asked.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

enum class DetalheJob { Nenhum, Carga, Distribuicao, Captura, Alerta, Integracao };

// The keys of a listed job, in the order that picks its detail.
struct ChavesJob {
    int ID_PROCESSO_GET = 0;
    int ID_SEGMENTO = 0;
    int ID_PROCESSO_PUT = 0;
    int COD_ALERTA = 0;
    int ID_INTEGRACAO = 0;
};
// The first positive key decides; none positive: no detail.
DetalheJob DetalheDoJob(const ChavesJob &chaves);

// The job's detail rows; `codAlerta` only for an alert job. Columns by kind:
// load ID_PROCESSO_GET, NOME_PROCESSO, LAST_LEN_CARGA; distribution ID_SEGMENTO, NOME_SEGMENTO,
// ID_ESTRUTURA, NOME_ESTRUTURA, ID_PDA_SUPERIOR, NOME_PDA_SUPERIOR (the company's handheld's
// MODELO), LAST_LEN_DISTR; capture ID_PROCESSO_PUT, NOME_PROCESSO, NUMERO_QUEBRA_PROCESSOS,
// LAST_LEN_CAPTURA; alert COD_ALERTA, NOME_ALERTA, TRAD_TIPO_RETORNO, TRAD_SITUACAO,
// TRAD_CRITICIDADE, MSG; integration ID_INTEGRACAO, COD_DIV_INTEG, NOME. Empty for none.
db::RowSet ConsultaDetalheJob(db::Database &db, int company, DetalheJob tipo, int idJob,
                              int codAlerta);

enum class DetalheAgendamento { Nenhum, PorFrequencia, HorarioFixo, Semanal };

// Daily by minutes ('1') or hours ('2'): by frequency; daily by day ('3'): none; daily with any
// other type, empty included: fixed time; weekly ('2') with '3': weekly; anything else none.
DetalheAgendamento DetalheDoAgendamento(const QString &tipoPeriodicidade,
                                        const QString &tipoFreqHorario);

// The schedule's detail row. Columns by kind: by frequency FREQUENCIA_EXECUCAO,
// FREQUENCIA_HORARIO, TRAD_TIPO_FREQ_HORARIO; fixed time FREQUENCIA_EXECUCAO, HORARIO_FIXO;
// weekly TRAD_TIPO_FREQ_HORARIO, HORARIO_FIXO, SEMANAL_SEG .. SEMANAL_DOM. Empty for none.
db::RowSet ConsultaDetalheAgendamento(db::Database &db, DetalheAgendamento tipo,
                                      int idAgendamento);

// The schedules that have audit rows of the job, ascending.
QList<int> AgendamentosAuditados(db::Database &db, int idJob);

} // namespace tarvo::salesforce
