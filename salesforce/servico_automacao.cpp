/*
 * Reads the connector service's status row and one company setting for the job monitor, and turns
 * the status into the text shown to the user. A status reader fills one struct and a formatter
 * takes that struct and touches no database, so a status read once can be shown repeatedly.
 * Nothing here writes.
 */
#include "salesforce/servico_automacao.h"

#include "framework/db/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

PRC_ERP_VALIDA_VOVIZAZEVU_Result PRC_ERP_VALIDA_VOVIZAZEVU(db::Database &db)
{
    PRC_ERP_VALIDA_VOVIZAZEVU_Result r;
    // The reads below go by column position, so this list and their indexes must change together.
    QSqlQuery q = db.exec(u"SELECT COD_VALID, ID_STATUS, ID_STATUS_DESC, ULT_EXEC, VERSAO,"
                          " AMBIENTE_NOME, AMBIENTE_DIRETORIO, MENSAGEM_VALIDACAO"
                          " FROM AFVC_SERVICO_STATUS ORDER BY COD_VALID LIMIT 1"_s);
    // The other members keep their defaults here: COD_VALID 0, an invalid ULT_EXEC and empty
    // texts.
    if (!q.next()) {
        r.ID_STATUS = u"E"_s;
        r.ID_STATUS_DESC = u"Serviço de automação não encontrado"_s;
        return r;
    }
    r.COD_VALID = q.value(0).toInt();
    r.ID_STATUS = q.value(1).toString().trimmed();
    r.ID_STATUS_DESC = q.value(2).toString().trimmed();
    r.ULT_EXEC = q.value(3).toDateTime();
    r.VERSAO = q.value(4).toString().trimmed();
    r.AMBIENTE_NOME = q.value(5).toString().trimmed();
    r.AMBIENTE_DIRETORIO = q.value(6).toString().trimmed();
    r.MENSAGEM_VALIDACAO = q.value(7).toString().trimmed();
    return r;
}

QString MensagemDadosExecucao(const PRC_ERP_VALIDA_VOVIZAZEVU_Result &s)
{
    // Lines are parted by a bare "\r". An invalid ULT_EXEC formats as empty text, so the status of
    // a missing row still gives a complete message.
    return u"***********   Dados de Execução REVErezuvera\r** Cód. Validação: "_s +
           QString::number(s.COD_VALID) + u" / "_s + s.ID_STATUS_DESC +
           u"\r** Últ. Execução: "_s + s.ULT_EXEC.toString(u"dd/MM/yyyy hh:mm:ss"_s) +
           u"\r** Versão: "_s + s.VERSAO + u"\r** Estação: "_s + s.AMBIENTE_NOME +
           u"\r** Diretório: "_s + s.AMBIENTE_DIRETORIO + u"\r** Mensagem: "_s +
           s.MENSAGEM_VALIDACAO + u"\r\r"_s;
}

int TempoRefreshAuto(db::Database &db, int company)
{
    // A NULL converts to 0 and the maximum lifts a negative value: -5 gives 0, 30 stays 30.
    return std::max(0, db.scalar(u"SELECT TIMER_REFRESH_AUTO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                                 {company})
                           .toInt());
}

} // namespace tarvo::salesforce
