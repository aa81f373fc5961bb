#pragma once

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// Registers the area's tables: handhelds of the sales force and the automatic services.
void registerSalesforceSchema();

// The reserved data segments 1 TOTAL and 2 PARC, when missing.
void SemeiaSegmentosReservados(db::Database &db);

} // namespace tarvo::salesforce
