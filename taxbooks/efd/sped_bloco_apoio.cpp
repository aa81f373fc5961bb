#include "taxbooks/efd/sped_bloco_apoio.h"

#include "framework/db/routines.h"
#include "taxbooks/efd/sped_bloco_c_consumidor.h"

namespace tarvo::taxbooks::efd {

db::RowSet primeiroResultado(db::Database &db, const QString &rotina, const QVariantMap &param)
{
    const db::RoutineResult r = db::callRoutine(db, rotina, param);
    return r.resultSets.isEmpty() ? db::RowSet() : r.resultSets.constFirst();
}

void registerSpedFiscalRoutines()
{
    registraRotinasBlocoD();
    registraRotinasBlocoE();
    registraRotinasBlocoK();
    registraRotinasConsumidor();
}

} // namespace tarvo::taxbooks::efd
