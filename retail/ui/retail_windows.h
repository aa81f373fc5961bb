#pragma once

namespace tarvo::retail {

// Registers the van-sales windows by class name.
void registerRetailWindows();

} // namespace tarvo::retail
