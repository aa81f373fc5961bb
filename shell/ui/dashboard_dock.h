#pragma once

// The management dashboards inside the main window: shown maximised in the window area with
// their unit's name in the status bar's fourth panel (when it is empty), cleared when they
// close; closing the main window first closes an open dashboard.

#include <QString>

namespace tarvo::shell {

class TF_kelm;

void DocaDashboard(TF_kelm &window, const QString &unidade);
// Closes the dashboard open in the area; false when there is none.
bool FechaDashboardAberto(TF_kelm &window);

} // namespace tarvo::shell
