#pragma once

// Enter confirms and Escape cancels in the small modal dialogs whose caller reads a value back
// (the release and date dialogs).

#include <functional>

class QKeyEvent;

namespace tarvo::sales {

// Runs `confirma` (guarded: its failure is shown) for Enter and `cancela` for Escape; true when
// the key was one of them and the event is taken.
bool TeclaConfirmaCancela(QKeyEvent *event, const std::function<void()> &confirma,
                          const std::function<void()> &cancela);

} // namespace tarvo::sales
