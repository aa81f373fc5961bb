#pragma once

// Closing the program's windows after a database reconnection: what they showed was read on
// the lost connection, so every routine window goes, without asking and without saving.

#include <QStringList>

class QWidget;

namespace tarvo::ui {

// Class names of the windows that stay open (compared whole, letter case ignored).
const QStringList &windowsKeptOpen();

// Tells the user, then closes every window of the screen (top-level windows, dialogs and the
// routine windows of the MDI area) whose class is not kept. No window can refuse; MDI
// routine windows are freed.
void CloseOpenWindows();

// Makes the connection manager close the windows this way after a reconnection.
void installOpenWindowsCloser();

} // namespace tarvo::ui
