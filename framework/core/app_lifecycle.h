#pragma once

// Application-wide state that background loops watch, and the hand-off of work to the main
// thread.

#include <functional>

namespace tarvo {

// Set when the application starts shutting down; every timer loop leaves by itself when it
// sees it.
bool applicationTerminating();
void setApplicationTerminating(bool terminating);

// Runs call on the main thread (the application object's thread) and waits until it has run;
// an exception it throws is rethrown here. Called on the main thread, runs call directly.
//
// The wait polls abandon every few milliseconds. When abandon returns true before call has
// started, call is withdrawn and never runs; once started, the wait still ends at abandon
// (the call finishes on the main thread by itself). This keeps an owner that stops a worker
// from the main thread from deadlocking against a hand-off the main thread cannot serve.
// Without an application object there is no main thread to hand to: nothing runs.
//
// Returns true when call ran to its end here.
bool runOnMainThreadAndWait(const std::function<void()> &call,
                            const std::function<bool()> &abandon);

} // namespace tarvo
