#pragma once

// The fiscal treatments of the invoice data module (its adodtsTratFisc): the company's
// treatments NF_TRAT_FISC, whose COD_FISCAL is the CFOP, with their DESCRICAO. The product
// window lists them as the CFOPs of its detailed fiscal lines.

namespace tarvo::db {
class Dataset;
} // namespace tarvo::db

namespace tarvo::invoicing {

// (Re)opens the dataset on the company's treatments ordered by CFOP, read only.
void abreTratFisc(db::Dataset &adodtsTratFisc, int company);

} // namespace tarvo::invoicing
