#pragma once

namespace tarvo::shell {

// Registers the schema of every area, after the framework's and the application's, in the
// order their tables are created. Registering again does nothing.
void registerSchemas();

// The areas' schemas alone (the framework's and the application's registered first).
void registerAreaSchemas();

} // namespace tarvo::shell
