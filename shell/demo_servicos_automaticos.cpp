#include "shell/demo_servicos_automaticos.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "salesforce/tdm_serv_auto.h"

#include <QDateTime>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// The jobs have no register yet: their rows as the register will write them.
int gravaJob(db::Database &db, const QString &nome, const QString &tipo, const QString &chave,
             const QVariant &valor, const QDateTime &agora)
{
    db.write(u"INSERT INTO AFVC_JOB (NOME, DT_CRIACAO, DT_ALTERACAO, TIPO_JOB, SITUACAO_JOB,"
             " STATUS_JOB, "_s +
                 chave + u") VALUES (?, ?, ?, ?, '1', '1', ?)"_s,
             {nome, agora, agora, tipo, valor});
    return db.scalar(u"SELECT MAX(ID_JOB) FROM AFVC_JOB"_s).toInt();
}

// A schedule and its next run from the schedule's rule.
void gravaAgendamento(db::Database &db, salesforce::TdmServAuto &dm, int job,
                      const QVariantList &valores)
{
    db.write(u"INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE, FREQUENCIA_EXECUCAO,"
             " TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO, HORARIO_FIXO, SEMANAL_SEG, SEMANAL_TER,"
             " SEMANAL_QUA, SEMANAL_QUI, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, 'N', 'N', ?, 'N', 'N', 'N')"_s,
             QVariantList{job} + valores);
    dm.AlteraNextRunAgendamento(db.scalar(u"SELECT MAX(ID_AGENDAMENTO) FROM AFVC_AGENDAMENTO_JOB"_s).toInt(),
                       1);
}

void gravaLog(db::Database &db, int job, const QDateTime &quando, const QString &tipo,
              const QString &texto)
{
    db.write(u"INSERT INTO AFVC_AGENDAMENTO_JOB_LOG (ID_JOB, DT_LOG, TIPO, ID_PDA, TEMPO_DURACAO,"
             " TEXTO_LOG) VALUES (?, ?, ?, '01', '00:00:14', ?)"_s,
             {job, quando, tipo, texto});
}

} // namespace

void PreencheServicosAutomaticosDemonstracao(db::Database &db, const UsuarioDemo &)
{
    db::Transaction tx(db);
    salesforce::TdmServAuto dm(db);
    const QDateTime agora = db::DataHoraServidor(db);
    const QVariant nenhum{QMetaType(QMetaType::Int)};
    db.write(u"INSERT INTO AFVC_PROCESSOCARGA (NOME, DT_CRIACAO, TIPO_EXECUCAO)"
             " VALUES ('CARGA DE CLIENTES DEMO', ?, 1)"_s,
             {agora});
    const int processo = db.scalar(u"SELECT MAX(ID_PROCESSO) FROM AFVC_PROCESSOCARGA"_s).toInt();
    const int carga =
        gravaJob(db, u"CARGA CLIENTES DEMO"_s, u"1"_s, u"ID_PROCESSO_GET"_s, processo, agora);
    gravaAgendamento(db, dm, carga,
                     {u"1"_s, 1, u"1"_s, 30, u"06:00"_s, u"N"_s, u"N"_s});
    const QVariant total = db.scalar(u"SELECT ID_SEGMENTO FROM AFVC_SEGMENTOS WHERE NOME = 'TOTAL'"_s);
    const int distribuicao = gravaJob(db, u"DISTRIBUIÇÃO TOTAL DEMO"_s, u"2"_s, u"ID_SEGMENTO"_s,
                                      total.isNull() ? nenhum : total, agora);
    gravaAgendamento(db, dm, distribuicao,
                     {u"2"_s, nenhum, u"3"_s, nenhum, u"06:00"_s, u"S"_s, u"S"_s});
    const QDateTime hoje(agora.date(), QTime(6, 0));
    gravaLog(db, carga, hoje, u"S"_s, u"Carga de clientes: 7 registros lidos."_s);
    gravaLog(db, carga, hoje.addSecs(1800), u"S"_s, u"Carga de clientes: nenhum registro novo."_s);
    gravaLog(db, carga, hoje.addSecs(3600), u"E"_s,
             u"Carga de clientes: a origem não respondeu no tempo."_s);
    gravaLog(db, carga, hoje.addDays(-1), u"A"_s,
             u"Carga de clientes: 2 clientes sem cidade."_s);
    tx.commit();
}

} // namespace tarvo::shell
