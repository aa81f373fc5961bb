#pragma once

#include <functional>

namespace tarvo::nfe {
class StatusSefaz;
class TdmNFe;
} // namespace tarvo::nfe

namespace tarvo::logistics {

// Registers the delivery-load windows by class name.
void registerLogisticsWindows();

// The program's NF-e data module and status when a window needs them; null until there are.
struct AmbienteMDFeLogistica {
    nfe::TdmNFe *dm = nullptr;
    nfe::StatusSefaz *status = nullptr;
};

// Registers the windows that ask the authority through the program's NF-e module (the MDF-e
// query): none is made while the getter gives no module.
void registerLogisticsMdfeWindows(std::function<AmbienteMDFeLogistica()> ambiente);

} // namespace tarvo::logistics
