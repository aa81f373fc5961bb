#include "framework/app/impressora_texto.h"

#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"

namespace tarvo::app {

QString CaminhoImpressoraTexto(db::Database &db, int empresa, int usuario)
{
    const QString proprio =
        db.scalar(QStringLiteral("SELECT CFG_PATHPRINTER_PEDIDO FROM TUSUARIOS WHERE "
                                 "COD_EMPRESA = ? AND COD_USER = ?"),
                  {empresa, usuario})
            .toString()
            .trimmed();
    return proprio.isEmpty() ? db::TRyConnectionConfig::GetPrinterPath().trimmed() : proprio;
}

} // namespace tarvo::app
