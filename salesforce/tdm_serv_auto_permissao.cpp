// The data module's check before a window starts a change: it shows its message, so it lives
// apart from the operations that open transactions.

#include "salesforce/tdm_serv_auto.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

bool TdmServAuto::PermiteAlterarJob(int idJob)
{
    QSqlQuery q = db_->exec(u"SELECT STATUS_JOB, NOME FROM AFVC_JOB WHERE ID_JOB = ?"_s, {idJob});
    if (!q.next() || q.value(0).toString().trimmed() != u"2"_s)
        return true;
    MensagemSistema(mensagemJobEmExecucao(q.value(1).toString().trimmed()), u"I"_s);
    return false;
}

} // namespace tarvo::salesforce
