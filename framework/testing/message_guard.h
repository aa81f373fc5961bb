#pragma once

// Rules never show a box nor ask while a transaction is open: in the test build a box or input
// box shown while a connection of the showing thread holds an open transaction fails the test
// that showed it. The scripted double (scripted_messages.h) and the test run's own presenter
// both check it.

#include <QString>

namespace tarvo::testing {

// Fails the running test, naming the box's text, when a connection of this thread holds an
// open transaction.
void failWhenTransactionOpen(const QString &text);

// Installs the presenter of a test run with no double in place: the program's fallback (the
// box to the log, the default button, Cancel to an input box) behind failWhenTransactionOpen.
// The test mains call it first.
void installTransactionGuard();

} // namespace tarvo::testing
