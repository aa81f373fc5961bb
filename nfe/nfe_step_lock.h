#pragma once

// The NF-e steps of a branch (generation, sending, result) work on the branch's folders and
// invoices; one workstation at a time may run them. Each step holds this lock while it runs.

#include "framework/db/named_lock.h"

#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// The branch's NF-e step lock; throws Error with the message for the user when another
// workstation holds it.
std::unique_ptr<db::NamedLock> TravaEtapaNFe(db::Database &db, int empresa, int filial);

} // namespace tarvo::nfe
