#pragma once

// Queries the wide text layouts share: the weights and the instalments of an order, or of its
// invoice once it is invoiced. All within the company.

#include "logistics/pesos_pedido.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The weight routine for a document: an invoiced order passes the invoice's branch, series,
// "NF" and number, any other order its own branch, "0", "PD" and its number.
logistics::PesosPedido ConsultaPesoPedidoOuNF(db::Database &db, int company, int branch,
                                              const QString &serie, const QString &especie,
                                              int numero);

struct ParcelaTitulo {
    QDate DT_VECTO;
    double VR_PAR = 0;
    int PARCELA = 0;
};

// The instalments of the title (branch, series, type, number), by due date; with `todas`
// false only the first three.
QList<ParcelaTitulo> ConsultaParcelasTitulo(db::Database &db, int company, int branch, bool todas,
                                            const QString &serie, const QString &tipo, int titulo);

} // namespace tarvo::sales
