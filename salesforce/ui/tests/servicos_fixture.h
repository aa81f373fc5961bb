#pragma once

// The automatic services as the windows see them on Tuesday 10/03/2026 at 08:10 (the server's
// time): a load job with a daily schedule every 30 minutes, a blocked distribution job with a
// weekly schedule, and an alert job without keys with two daily schedules (by day, and at a
// fixed time with no type); a few log rows of the load job. User 7 of company 1 holds the
// schedules' routine unless told otherwise.

#include "framework/ui/form_registry.h"
#include "salesforce/tdm_serv_auto.h"
#include "salesforce/ui/frm_log_auditoria.h"
#include "salesforce_ui_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tarvo::salesforce::testing {

inline const QDateTime kAgoraServicos(QDate(2026, 3, 10), QTime(8, 10));

struct ServicosFixture : SalesforceUiFixture {
    explicit ServicosFixture(const QString &direitos = QStringLiteral("SSS"))
    {
        db().setFixedClock(kAgoraServicos);
        if (!direitos.isEmpty())
            db().exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                     " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR)"
                                     " VALUES (1, 7, ?, 5, 5, ?, ?, ?)"),
                      {sistemaAgendamentos(), direitos.mid(0, 1), direitos.mid(1, 1),
                       direitos.mid(2, 1)});
        db().exec(QStringLiteral("INSERT INTO AFVC_SEGMENTOS (NOME) VALUES ('TOTAL')"));
        db().exec(QStringLiteral("INSERT INTO AFVC_PROCESSOCARGA (NOME, TIPO_EXECUCAO)"
                                 " VALUES ('CARGA CLIENTES', 1)"));
        db().exec(QStringLiteral(
            "INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_PROCESSO_GET,"
            " LAST_LEN_CARGA) VALUES ('CARGA CLIENTES', '1', '1', '1', 1, 120)"));
        db().exec(QStringLiteral(
            "INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB, ID_SEGMENTO)"
            " VALUES ('DISTRIBUICAO TOTAL', '2', '1', '3', 1)"));
        db().exec(QStringLiteral("INSERT INTO AFVC_JOB (NOME, TIPO_JOB, SITUACAO_JOB, STATUS_JOB)"
                                 " VALUES ('ALERTA SEM VENDA', '4', '2', '1')"));
        // Each job as its register's save audited it.
        db().exec(QStringLiteral("INSERT INTO AFVC_JOB_AUDITORIA (ID_JOB, NOME, TIPO_JOB,"
                                 " SITUACAO_JOB, STATUS_JOB) SELECT ID_JOB, NOME, TIPO_JOB,"
                                 " SITUACAO_JOB, STATUS_JOB FROM AFVC_JOB ORDER BY ID_JOB"));
        agenda(1, u"'1', 1, '1', 30, '08:00', 'N', 'N'", QTime(8, 30));
        agenda(2, u"'2', NULL, '3', NULL, '06:00', 'S', 'S'", QTime(10, 0));
        agenda(3, u"'1', 1, '3', NULL, '12:00', 'N', 'N'", QTime(12, 0));
        agenda(3, u"'1', 1, NULL, NULL, '07:00', 'N', 'N'", QTime(7, 0));
        for (const auto &[dia, tipo] : {std::pair{10, "S"}, std::pair{10, "E"},
                                        std::pair{10, "S"}, std::pair{9, "A"}})
            db().exec(QStringLiteral("INSERT INTO AFVC_AGENDAMENTO_JOB_LOG (ID_JOB,"
                                     " ID_AGENDAMENTO, DT_LOG, TIPO, ID_PDA, TEMPO_DURACAO,"
                                     " TEXTO_LOG) VALUES (1, 1, ?, ?, '01', '00:00:12', ?)"),
                      {QDateTime(QDate(2026, 3, dia), QTime(7, 30)), QString::fromLatin1(tipo),
                       QStringLiteral("Carga de clientes: 120 registros")});
        if (!isFormClassRegistered(TfrmLogAuditoria::Classe()))
            registerFormClass<TfrmLogAuditoria>(TfrmLogAuditoria::Classe());
    }

    // A schedule of the job: periodicity, frequency, type, step, fixed time, Monday and
    // Thursday, and its next run today at `hora`.
    void agenda(int job, const char16_t *valores, QTime hora)
    {
        db().exec(QStringLiteral("INSERT INTO AFVC_AGENDAMENTO_JOB (ID_JOB, TIPO_PERIODICIDADE,"
                                 " FREQUENCIA_EXECUCAO, TIPO_FREQ_HORARIO, FREQUENCIA_HORARIO,"
                                 " HORARIO_FIXO, SEMANAL_SEG, SEMANAL_QUI, SEMANAL_TER,"
                                 " SEMANAL_QUA, SEMANAL_SEX, SEMANAL_SAB, SEMANAL_DOM,"
                                 " NEXTRUN_JOB) VALUES (?, ") +
                      QString::fromUtf16(valores) + QStringLiteral(", 'N', 'N', 'N', 'N', 'N', ?)"),
                  {job, QDateTime(kAgoraServicos.date(), hora)});
    }

    QString status(int job)
    {
        return db().scalar(QStringLiteral("SELECT STATUS_JOB FROM AFVC_JOB WHERE ID_JOB = ?"),
                           {job})
            .toString();
    }
    void poeStatus(int job, const QString &status)
    {
        db().exec(QStringLiteral("UPDATE AFVC_JOB SET STATUS_JOB = ? WHERE ID_JOB = ?"),
                  {status, job});
    }
    QDateTime proxima(int agendamento)
    {
        return db().scalar(QStringLiteral("SELECT NEXTRUN_JOB FROM AFVC_AGENDAMENTO_JOB"
                                          " WHERE ID_AGENDAMENTO = ?"),
                           {agendamento})
            .toDateTime();
    }
    int contagem(const QString &tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
    // Frees the windows closed meanwhile, as the event loop would.
    static void liberaFechadas()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tarvo::salesforce::testing
