#pragma once

namespace tarvo::treasury {

// The treasury windows by class name: the cash interface of settlements (TfrmCXInterface).
void registerTreasuryWindows();

} // namespace tarvo::treasury
