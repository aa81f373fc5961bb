/*
 * Lists the labels to print for a production record by looking up, item by item, the layouts tied
 * to the product's tree in the record's branch.
 */
#include "production/etiquetas_apontamento.h"

#include "framework/db/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

// Queries once per item and keeps the record's order. A product with layouts 3 and 8 gives two
// entries, and a product on two items is listed for both.
QList<EtiquetaApontamento> EtiquetasDoApontamento(db::Database &db, int empresa,
                                                  const ApontamentoProducao &ap)
{
    QList<EtiquetaApontamento> out;
    for (const ItemApontamento &item : ap.itens) {
        QSqlQuery q = db.exec(u"SELECT PE.COD_ETIQUETA FROM PCP_ARVORE_PRODUTOS AP INNER JOIN"
                              " PCP_ARVORE_PRODUTOS_ETIQUETAS PE ON (PE.COD_EMP = AP.COD_EMP AND"
                              " PE.COD_ARVORE = AP.COD_ARVORE) WHERE AP.COD_EMP = ? AND"
                              " AP.COD_PROD = ? AND AP.COD_DIV = ? AND PE.COD_ETIQUETA > 0"
                              " ORDER BY PE.COD_ETIQUETA"_s,
                              {empresa, item.produto, ap.filial});
        while (q.next())
            out << EtiquetaApontamento{ap.filial, ap.codApont, item.produto, q.value(0).toInt()};
    }
    return out;
}

} // namespace tarvo::production
