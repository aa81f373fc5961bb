#pragma once

// A stand-in for the automatic-services executor, which runs outside this program: it marks a
// job running and back, advances a schedule's next run after a run, and evaluates an alert the
// way the executor must (statements through the read-only runner), posting the fired alert to
// its recipients with the result rows as an XML packet.

#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/stored_select.h"
#include "framework/db/transaction.h"
#include "salesforce/agendamento_job.h"
#include "salesforce/pacote_xml_grid.h"

#include <QSqlQuery>

namespace tarvo::salesforce::testing {

class ExecutorServicosFake {
public:
    explicit ExecutorServicosFake(db::Database &db) : db_(db) {}

    void IniciaJob(int idJob)
    {
        db_.write(QStringLiteral("UPDATE AFVC_JOB SET STATUS_JOB = '2' WHERE ID_JOB = ?"), {idJob});
    }

    // The run of the schedule ended at `fim`: the job waits again and the schedule's next run
    // follows its rule.
    void EncerraExecucao(int idAgendamento, const QDateTime &fim)
    {
        db::Transaction tx(db_);
        std::optional<AgendamentoJob> agenda = LeAgendamentoJob(db_, idAgendamento);
        const std::optional<QDateTime> proxima = PRC_AFVC_GETNEXTRUNAGENDA(*agenda, fim);
        db_.write(QStringLiteral("UPDATE AFVC_JOB SET STATUS_JOB = '1' WHERE ID_JOB = ?"),
                  {agenda->ID_JOB});
        db_.write(QStringLiteral("UPDATE AFVC_AGENDAMENTO_JOB SET LASTRUN_JOB = ?, NEXTRUN_JOB = ?"
                                 " WHERE ID_AGENDAMENTO = ?"),
                  {fim, proxima ? QVariant(*proxima) : QVariant(QMetaType(QMetaType::QDateTime)),
                   idAgendamento});
        tx.commit();
    }

    // Posts one message; its number.
    int PostaMensagem(int empresa, int usuario, int alerta, const QString &msg,
                      const QString &criticidade, const QString &xml, const QDateTime &disparo)
    {
        const int codigo = int(db::nextCounterValue(db_, QStringLiteral("TSQL_MENSAGENS_USUARIOS")));
        db_.write(QStringLiteral("INSERT INTO TSQL_MENSAGENS_USUARIOS (COD_MSG, COD_EMP, COD_ALERTA,"
                                 " COD_USER, MSG, CRITICIDADE, XML_GRID, VISIVEL, DATA_DISPARO)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, 'S', ?)"),
                  {codigo, empresa, alerta, usuario, msg, criticidade, xml, disparo});
        return codigo;
    }

    // Evaluates the alert; the number of messages posted (0 when its validation answers FALSE
    // or it goes by e-mail only). Throws as the runner does.
    int AvaliaAlerta(int codAlerta)
    {
        QSqlQuery a = db_.exec(QStringLiteral("SELECT SQL_VALIDACAO, SQL_RESULTADO, MSG,"
                                              " CRITICIDADE, TIPO_RETORNO FROM TSQL_ALERTAS"
                                              " WHERE COD_ALERTA = ?"),
                               {codAlerta});
        if (!a.next())
            return 0;
        const QString sqlValidacao = a.value(0).toString().toUpper();
        const QString sqlResultado = a.value(1).toString().toUpper();
        const QString msg = a.value(2).toString();
        const QString criticidade = a.value(3).toString();
        const int tipoRetorno = a.value(4).toInt();
        // A read left open under a later BEGIN IMMEDIATE fails at once while another desk writes.
        a.finish();
        const db::RowSet validacao = db::runStoredSelect(db_, sqlValidacao, {}, 1);
        if (validacao.isEmpty() || validacao.rows.first().value(0).toString() != QStringLiteral("TRUE"))
            return 0;
        if (tipoRetorno == 2)
            return 0;
        const db::RowSet resultado = db::runStoredSelect(db_, sqlResultado, {});
        PacoteXmlGrid pacote;
        for (const QString &c : resultado.columns)
            pacote.campos.append({c, QStringLiteral("string"), 100});
        for (const QVariantList &linha : resultado.rows)
            pacote.linhas.append(linha);
        const QString xml = EscrevePacoteXmlGrid(pacote);
        QSqlQuery destinos = db_.exec(QStringLiteral("SELECT COD_EMP, COD_USER FROM SA_USUARIOS"
                                                     " WHERE COD_ALERTA = ? AND ATIVO = 'S'"
                                                     " ORDER BY COD_EMP, COD_USER"),
                                      {codAlerta});
        QList<std::pair<int, int>> lista;
        while (destinos.next())
            lista.append({destinos.value(0).toInt(), destinos.value(1).toInt()});
        const QDateTime agora = db::DataHoraServidor(db_);
        for (const auto &[empresa, usuario] : lista)
            PostaMensagem(empresa, usuario, codAlerta, msg, criticidade, xml, agora);
        return int(lista.size());
    }

private:
    db::Database &db_;
};

} // namespace tarvo::salesforce::testing
