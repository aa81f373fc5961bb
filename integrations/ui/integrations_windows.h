#pragma once

// Registers the integrations area's windows by class name (the main tree opens them so).

namespace tarvo::integrations {

void registerIntegrationsWindows();

} // namespace tarvo::integrations
