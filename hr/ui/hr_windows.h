#pragma once

namespace tarvo::hr {

// Registers the personnel windows by class name.
void registerHrWindows();

} // namespace tarvo::hr
