#include "logistics/ocorrencias_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

bool OcorrenciaEmUso(db::Database &db, int company, int codOrm)
{
    return db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM = ? AND COD_EMP = ?"_s,
                     {codOrm, company})
               .toInt() > 0;
}

QList<OcorrenciaRomaneio> OcorrenciasEmpresa(db::Database &db, int company)
{
    QSqlQuery q = db.exec(u"SELECT COD_ORM, DESCRICAO, FLAGPEDVENDA FROM LG_OCORRENCIAROMANEIO"
                          " WHERE COD_EMP = ? AND COALESCE(ATIVO, 'S') = 'S' ORDER BY DESCRICAO"_s +
                              db::textCollationClause(db.engine()),
                          {company});
    QList<OcorrenciaRomaneio> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                    q.value(2).toString().trimmed() == u"S"_s});
    return out;
}

} // namespace tarvo::logistics
