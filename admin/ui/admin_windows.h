#pragma once

namespace tarvo::admin::ui {

// The administration windows opened from the menu's fixed rows.
void registerAdminWindows();

} // namespace tarvo::admin::ui
