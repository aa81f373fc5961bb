#include "salesforce/servico_automacao.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

PRC_ERP_VALIDA_VOVIZAZEVU_Result PRC_ERP_VALIDA_VOVIZAZEVU(db::Database &db)
{
    PRC_ERP_VALIDA_VOVIZAZEVU_Result r;
    QSqlQuery q = db.exec(u"SELECT COD_VALID, ID_STATUS, ID_STATUS_DESC, ULT_EXEC, VERSAO,"
                          " AMBIENTE_NOME, AMBIENTE_DIRETORIO, MENSAGEM_VALIDACAO"
                          " FROM AFVC_SERVICO_STATUS ORDER BY COD_VALID LIMIT 1"_s);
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

} // namespace tarvo::salesforce
