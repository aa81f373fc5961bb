#pragma once

namespace tarvo::testing {

// A query read by a column name the result does not have gives an empty value and only a Qt
// warning, which a figure would then take as zero: in the test build that warning fails the
// running test, naming the column. Other messages go on to the handler installed before.
// A statement still stepping on a SQLite connection when a transaction begins on it (logged by
// framework/db) fails the running test too, naming its text: under another connection's write
// that transaction would be refused at once. TARVO_HELD_READS=log only logs it.
// The test mains call it; a test that installed a handler of its own calls it again to end it.
void installUnknownFieldGuard();

} // namespace tarvo::testing
