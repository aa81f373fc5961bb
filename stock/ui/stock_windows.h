#pragma once

// Registers the stock area's windows by class name, so that the menu opens them, and the
// server routines they call.

#include <functional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::stock {

class Tdm_est;

// The program's stock data module, asked for by the windows the menu creates by class name;
// with none set (or a null answer) each such window works on a module of its own over the
// application's connection.
void setProgramStockModule(std::function<Tdm_est *()> source);
Tdm_est *programStockModule();

// The main data module's current supplier record (Tdm_kelm.tbForn), asked for each time a
// window opens; nullptr (or no source) leaves the window to read the suppliers itself.
using SupplierRecordSource = std::function<db::Dataset *()>;

// The stock area's windows, on the application's main connection.
void registerStockWindows(SupplierRecordSource suppliers = {});

} // namespace tarvo::stock
