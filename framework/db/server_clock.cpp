#include "framework/db/server_clock.h"

#include "framework/db/database.h"

namespace tarvo::db {

QDateTime DataHoraServidor(Database &db) { return db.serverDateTime(); }

QDateTime DataServidor(Database &db) { return db.serverDateTime().date().startOfDay(); }

QDateTime HoraServidor(Database &db)
{
    return QDateTime(QDate(1900, 1, 1), db.serverDateTime().time());
}

} // namespace tarvo::db
