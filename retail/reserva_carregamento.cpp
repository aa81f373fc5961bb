/*
 * Locks one load's row, reads its status and branch from it, and answers whether the status is
 * among those the caller accepts.
 */
#include "retail/reserva_carregamento.h"

#include "framework/db/row_lock.h"
#include "retail/tdm_pronta_entrega.h"

#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

CarregamentoReservado ReservaCarregamento(db::Database &db, int empresa, int idCarregto,
                                          const QStringList &aceitos)
{
    CarregamentoReservado r;
    QSqlQuery q = db::lockRows(db,
                               u"SELECT STATUS, COD_DIV_PE FROM PE_CARREGAMENTO WHERE "
                               "ID_CARREGTO = ? AND COD_EMP = ?"_s,
                               {idCarregto, empresa});
    // The company is part of the key, so a load of another company ends here too, with an empty
    // status.
    if (!q.next()) {
        r.recusa = u"Carregamento nº %1 não encontrado!"_s.arg(idCarregto);
        return r;
    }
    r.status = q.value(0).toString().trimmed();
    r.filial = q.value(1).toInt();
    // The status and branch stay filled on this refusal. The message falls back to the bare status
    // code when it has no description.
    if (!aceitos.contains(r.status)) {
        const QString descricao = TdmProntaEntrega::DescricaoStatus(r.status);
        r.recusa =
            u"Carregamento nº %1 está na situação \"%2\" e não pode seguir nesta "
            "operação. Outro usuário pode tê-lo alterado: consulte-o novamente."_s.arg(idCarregto)
                .arg(descricao.isEmpty() ? r.status : descricao);
    }
    return r;
}

} // namespace tarvo::retail
