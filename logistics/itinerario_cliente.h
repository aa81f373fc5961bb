#pragma once

// What order entry asks of the customer's itinerary: the branch that serves it and the next
// delivery date it offers.
//
// Delivery date rule (FN_ERP_RETORNA_DATA_ENTREGA_ITINERARIO): the first date after the
// server date whose weekday the customer's main itinerary (TCLIENTES.ITNCOD, same company)
// serves (SEGUNDA … DOMINGO = 'S'), looking at most a week ahead; a customer without an
// itinerary, or an itinerary serving no day, gets the day after the server date.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// COD_DIV of the customer's main itinerary; 0 when it has none or the itinerary names no
// branch. A failed read returns 0 with "ERRO ao pesquisar filial atribuída ao itinerário do
// cliente! Msg. Original: …" in `erro` (empty otherwise).
int RetornaFilialItinerarioCliente(db::Database &db, int company, int customer, QString &erro);

// The delivery date rule above. Database errors propagate.
QDate RetornaDataEntregaItinerarioCliente(db::Database &db, int company, int customer);

} // namespace tarvo::logistics
