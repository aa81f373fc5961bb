#pragma once

// The fixed goods-type table of the inventory filter: 'TT', then the item types of the SPED
// Fiscal product register ('00' to '10' and '99'), in this order. A count keeps its choice in
// FILTRO_TIPO_MERCADORIA as ";" and the positions of the chosen types, comma-separated.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::inventory {

struct TipoMercadoria {
    QString chave;
    QString texto;
};

// The 13 goods types in table order.
const QList<TipoMercadoria> &TiposMercadoria();

// The key's position in the table (case counts); -1 when it is not there.
int PosicaoTipoMercadoria(const QString &chave);

// The keys a stored filter names, in its order; positions outside the table are skipped.
QStringList ChavesDoFiltroTipoMercadoria(const QString &filtro);

} // namespace tarvo::inventory
