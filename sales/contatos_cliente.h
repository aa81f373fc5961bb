#pragma once

// The web-shop logins of a customer's additional contacts: a contact that logs in to the
// store needs its reference and store, one login per reference and store within the
// customer, and none already held by another customer of the company.

#include "sales/cadastro_cliente.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The contact's own fields and its uniqueness within `contatos` (the list it is part of).
std::optional<RecusaCliente> ValidaContatoPrestaShop(const QList<ContatoCliente> &contatos,
                                                     int indice);
// Every login contact, then the logins other customers hold (page "Contatos" on refusal).
// Shows its message before it refuses.
std::optional<RecusaCliente> ValidaLoginPrestaShop(db::Database &db, int company, int codigo,
                                                   const QList<ContatoCliente> &contatos);

} // namespace tarvo::sales
