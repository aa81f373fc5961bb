#pragma once

// The itinerary work query of the delivery-load data module (sqlqryGeralItin with its client
// dataset cdsGeralItin), in its least form: the company's itineraries, all of them or those
// whose description contains or ends with a text, ordered by code.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

enum class FiltroDescricaoItinerario { Todos, Contem, TerminaCom };

// ITNCOD and ITNDES of the company's LG_ITINERARIO rows. The text is matched literally, in
// upper case.
db::RowSet ConsultaGeralItinerario(db::Database &db, int company,
                                   FiltroDescricaoItinerario filtro = FiltroDescricaoItinerario::Todos,
                                   const QString &texto = QString());

} // namespace tarvo::logistics
