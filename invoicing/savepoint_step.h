#pragma once

// A read whose failure the routine reports itself: inside the caller's transaction it runs in a
// savepoint, so that PostgreSQL does not abort the caller's work with it.

#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::invoicing {

template <class Step> auto emSavepoint(db::Database &db, Step &&step)
{
    if (!db.inTransaction())
        return step();
    db::Savepoint savepoint(db);
    auto result = step();
    savepoint.release();
    return result;
}

} // namespace tarvo::invoicing
