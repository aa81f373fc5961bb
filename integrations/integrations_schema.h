#pragma once

namespace tarvo::integrations {

// Registers the area's tables (web-shop and integrator orders, their parameters and tracking
// events) and the tracking routines.
void registerIntegrationsSchema();

} // namespace tarvo::integrations
