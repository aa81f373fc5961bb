#pragma once

// Pauses inside long steps (the wait after an MDF-e sending, the pauses of a transfer run): the
// program's windows keep painting and answering while one passes, and tests make every pause
// zero so that nothing waits in them.

namespace tarvo::ui {

// Waits the time given, processing events, then returns; at once when pauses are zeroed.
void AguardaPasso(int milissegundos);
// On: every pause of AguardaPasso is zero (tests). Returns what it was.
bool ZeraPausasPassos(bool zerar);
// The time of the last pause asked for, zeroed or not (tests check what a step would wait).
int UltimaPausaPedida();

} // namespace tarvo::ui
