#pragma once

// Registers the stock area's windows by class name, so that the menu opens them, and the
// server routines they call.

#include <functional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::stock {

// The main data module's current supplier record (Tdm_kelm.tbForn), asked for each time a
// window opens; nullptr (or no source) leaves the window to read the suppliers itself.
using SupplierRecordSource = std::function<db::Dataset *()>;

// TfrmRelRecbtoFornec and TF_gera_filizola, on the application's main connection.
void registerStockWindows(SupplierRecordSource suppliers = {});

} // namespace tarvo::stock
