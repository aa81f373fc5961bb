#pragma once

// The fixed tax code tables the product checks read: the ICMS situation codes (NF_CST_ICMS), the
// Simples Nacional codes (NF_CSOSN), the PIS/COFINS and IPI codes (NF_CST_PIS_COFINS_IPI) with
// the rates each requires and the direction it serves, and the Brazilian states (T_ESTADOS).
// Seeding adds the codes a table lacks and leaves rows already there as they are, so a code
// adjusted by the customer is not overwritten. Run after the schema is applied.

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::catalogue {

void seedTabelasTributarias(db::Database &db);

} // namespace tarvo::catalogue
