/*
 * Finds the next payable title number by locking the flag's counter, reading the highest number
 * and stepping past keys already taken.
 */
#include "payables/numero_titulo_pagar.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/highest_entry.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

int ProximoNumeroTituloPagar(db::Database &db, const QString &flag, int company, int codForn,
                             const QString &tipo)
{
    const QString f = flag.trimmed();
    if (f != u"F"_s && f != u"D"_s)
        throw Error(u"Tipo de título a pagar inválido: "_s + f);
    // Locked before the highest number is read; the other way round, two callers could read the
    // same maximum.
    db::lockCounter(db, u"CP_TITULOS_NUMERO"_s, f);
    // The flag written out, so that its partial index serves the highest number.
    const db::HighestEntryRead maior = db::highestEntry(
        db, {.column = u"TITULO"_s,
             .table = u"CP_TITULOS"_s,
             .terms = f == u"D"_s ? u"FLAG = 'D' AND TIPO_TITULO <> 'PV'"_s
                                  : u"FLAG = 'F' AND TIPO_TITULO <> 'PV'"_s});
    // A null or negative maximum counts as 0, so numbering starts at 1.
    qint64 numero = qMax<qint64>(0, db.scalar(maior.sql, maior.values).toLongLong()) + 1;
    // If 42 is next but this company, code and type already hold it, the title gets 43.
    while (!db.scalar(u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND"
                      " TITULO = ? AND TIPO_TITULO = ?"_s,
                      {company, codForn, numero, tipo.trimmed()})
                .isNull())
        ++numero;
    return int(numero);
}

} // namespace tarvo::payables
