#pragma once

// The program's routine windows: every area's registration by class name, wired to the main
// window's data modules, then the placeholder under every class a menu names that no area
// has built yet. The program calls it once, before the login; tests that walk the menus call
// it the same way.

namespace tarvo::shell {

class RoutineDispatcher;
class TF_kelm;

void registerProgramWindows(TF_kelm &mainWindow);

// Hands the dispatcher every main-window action the main tree's rows name, from the areas'
// registrations, on this window's data modules. The menu builder calls it for each new
// dispatcher.
void installProgramActions(TF_kelm &mainWindow, RoutineDispatcher &dispatcher);

} // namespace tarvo::shell
