#pragma once

namespace tarvo::shell {

// Makes the main window build its tree menu and navigation bar from the user's rights and
// open the chosen routines through the dispatcher. The program calls it once at start.
void installMenuDispatch();

} // namespace tarvo::shell
