#pragma once

// Order customer substitution: the open orders a seller keyed for a standard customer with a
// literal pointing to a pre-registration in their observation are moved to the customer that
// pre-registration became.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct PedidosSubstituir {
    int empresa = 0;
    int clientePadrao = 0;
    int vendedor = 0;
    QString literal; // matched anywhere in OBS
};

// "#" + the pre-registration's CODIGO + "#".
QString LiteralSubstituicao(const QString &codigo);

// The orders of the company for the standard customer and the seller whose OBS contains the
// literal, neither finalised ("F") nor cancelled ("C").
int ContaPedidosSubstituir(db::Database &db, const PedidosSubstituir &filtro);

// Gives those orders the new customer in one update, in one transaction (a savepoint inside the
// caller's). Returns how many were moved.
int SubstituiClientePedidos(db::Database &db, const PedidosSubstituir &filtro, int novoCliente);

} // namespace tarvo::commercial
