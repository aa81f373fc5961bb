#include "nfe/nfe_step_lock.h"

#include "framework/core/errors.h"

namespace tarvo::nfe {

std::unique_ptr<db::NamedLock> TravaEtapaNFe(db::Database &db, int empresa, int filial)
{
    auto lock =
        db::NamedLock::tryAcquire(db, QStringLiteral("NFE_ETAPA:%1:%2").arg(empresa).arg(filial));
    if (!lock)
        throw Error(QStringLiteral("Outra estação está gerando, enviando ou consultando NF-e "
                                   "da filial %1 neste momento. Aguarde o término e tente "
                                   "novamente.")
                        .arg(filial));
    return lock;
}

} // namespace tarvo::nfe
