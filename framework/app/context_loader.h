#pragma once

// Fills the application context's company and user records from the database
// (TRyApplicationContext::LoadContext): the company's names and logos, the user's names,
// active flag, menu settings, main-menu right and administrator right. The user's password is
// not read.

#include <functional>
#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// A short-lived connection for the load; nullptr when none can be opened.
using ContextConnectionFactory = std::function<std::unique_ptr<db::Database>()>;

// Installs the loader; the shell calls it at start. Without a factory each load opens its
// connection with TRyDbTools::NewConnection.
//
// A load runs when the company or user differs from the loaded records, or when forced. Both
// records are read, and the rights answered, before either replaces the current one, so a
// failed read (a database or colour conversion error, which reaches the caller) leaves the
// previous pair whole.
void installContextLoader(ContextConnectionFactory newConnection = {});

} // namespace tarvo::app
