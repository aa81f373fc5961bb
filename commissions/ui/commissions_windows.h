#pragma once

namespace tarvo::commissions::ui {

// Registers the commission windows by their class names.
void registerCommissionsWindows();

} // namespace tarvo::commissions::ui
