#pragma once

namespace tarvo::db {

// Registers the framework's own tables and server functions; the shell calls it first.
void registerFrameworkSchema();

} // namespace tarvo::db
