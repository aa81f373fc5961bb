#pragma once

// Cities of a company (TCIDADES): the check and the writes of the cities register. Its rights
// are those of the main tree's routine "Cidades", checked again on every write.

#include "commercial/registros_comerciais.h"

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

// The main tree's routine whose rights the register applies.
QString rotinaCidades();

// A description.
Recusa VerificaCidade(const db::Dataset &cidade);

// Writes the city being inserted or edited in one transaction: the right checked again, a new
// city's code (the largest COD_CID of the whole table plus one) taken, the row posted. After a
// failure (thrown) nothing is written and the row is as it was, still being edited.
void GravaCidade(db::Database &db, db::Dataset &cidade, int company, int user);

// Deletes the current city (keyed by company and code) after checking the right again.
void ExcluiCidade(db::Database &db, db::Dataset &cidade, int company, int user);

} // namespace tarvo::commercial
