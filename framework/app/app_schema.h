#pragma once

namespace tarvo::app {

// Registers the tables of companies, branches, users, rights, parameters and logs that every
// area reads; the shell calls it right after the framework's own schema.
void registerAppSchema();

} // namespace tarvo::app
