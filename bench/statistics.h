#pragma once

// The bench's ANALYZE, left out when TARVO_BENCH_SEM_ESTATISTICAS=1 asks for the database as a new
// installation, a restore or an import leaves it: never analysed, so that PostgreSQL plans every
// table from its pages and every condition at its default selectivity.

#include "framework/db/database.h"

#include <QString>

#include <cstdlib>

namespace tarvo::bench {

// Either name asks for it: TARVO_BENCH_WITHOUT_STATISTICS is the large database's, and a run
// asking for one set never analysed means the other too.
inline bool semEstatisticasPedido()
{
    for (const char *name : {"TARVO_BENCH_SEM_ESTATISTICAS", "TARVO_BENCH_WITHOUT_STATISTICS"}) {
        const char *v = std::getenv(name);
        if (v != nullptr && std::atoi(v) > 0)
            return true;
    }
    return false;
}

// Runs `analyse` (an ANALYZE statement) unless the run asks for no statistics.
inline void analisa(db::Database &db, const QString &analyse)
{
    if (!semEstatisticasPedido())
        db.exec(analyse);
}

} // namespace tarvo::bench
