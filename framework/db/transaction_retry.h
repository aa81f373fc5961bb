#pragma once

// Runs a transaction's body again, from its start, when the engine gave it up only because
// another workstation wrote the same rows at the same time (a deadlock, a serialization
// failure, SQLite busy): the loser of such a race would most likely succeed a moment later, and
// the clerk should not see the engine's text for it.
//
//     db::runWithRetries(db, [&] {
//         Transaction tx(db);
//         … statements …
//         tx.commit();
//     });
//
// The body opens and ends its own transaction and must be safe to run again (what it keeps in
// memory is set anew each run). Inside a transaction someone else began, the body runs once: only
// the one who began it can run it again. Any other failure goes out at once, untouched.

#include <QString>

#include <functional>

namespace tarvo::db {

class Database;

inline constexpr int kTransactionAttempts = 5;

// The refusal after the last attempt lost the race again.
QString conflictMessage();

// Throws DbError(conflictMessage()) when every attempt lost the race.
void runWithRetries(Database &db, const std::function<void()> &body);

} // namespace tarvo::db
