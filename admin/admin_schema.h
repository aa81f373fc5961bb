#pragma once

namespace tarvo::admin {

// Registers the administration area's tables (users, rights and companies are the framework's).
void registerAdminSchema();

} // namespace tarvo::admin
