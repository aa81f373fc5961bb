#pragma once

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// Registers the area's tables (payable titles and instalments, their cancellation log, cost
// centres, expense accounts and groups, the settlement batches and their cancellation copies, the
// allowance deductions by movement type).
void registerPayablesSchema();

// Steps of a database upgrade, run after the schema is applied, inside its transaction.
// The cancelled-title copies kept their date as DT_EXC before it was named DATA_EXC: the dates
// move over and the old column goes. Nothing happens on a database that never had it.
void MigraDataExclusaoTitulos(db::Database &db);
// The one payables parameters row every database holds (checks off, no result accounts), made
// when the table is empty; a row already there is kept as it is.
void SemeiaParametrosPagar(db::Database &db);
// Allowance entries posted before events typed them: 'C' becomes 'E', 'D' becomes 'S' with its
// amount made negative, origin 'P' automatic '0', status 'A' open '0'; the inclusion and
// alteration stamps become date-times on PostgreSQL. A second run changes nothing.
void MigraExtratoVerba(db::Database &db);

} // namespace tarvo::payables
