#pragma once

// Two workstations at once, as a read-then-write race test needs them: each works on a thread
// of its own over a connection of its own to the test's database.

#include "framework/testing/test_database.h"

#include <functional>

namespace tarvo::testing {

// Runs work(0, db) and work(1, db) at the same time, each on its own thread and its own
// connection to t's database ("<purpose> 1", "<purpose> 2"). Both connections are open before
// either starts, so the two really overlap. Once both have finished, the first failure (of the
// first workstation, then of the second) is rethrown.
void onTwoWorkstations(const TestDatabase &t, const QString &purpose,
                       const std::function<void(int workstation, db::Database &db)> &work);

// The same with `count` workstations at once (work(0, db) … work(count - 1, db)).
void onWorkstations(const TestDatabase &t, const QString &purpose, int count,
                    const std::function<void(int workstation, db::Database &db)> &work);

// SQLite: runs `work` on `db` while another workstation's transaction holds the database's
// write lock, let go only once `db` has begun to wait for it (its busy handler), so the work
// surely meets the lock and no clock decides the order; true when `db` waited. `write` is what
// the other workstation writes under the lock (nothing when empty). A connection that begins a
// transaction with a read of its own still stepping is refused at once instead of waiting.
bool whileAnotherWorkstationWrites(const TestDatabase &t, db::Database &db,
                                   const std::function<void()> &work,
                                   const std::function<void(db::Database &db)> &write = {});

} // namespace tarvo::testing
