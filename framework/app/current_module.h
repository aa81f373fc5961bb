#pragma once

// The main window's current-module text (ModuloAtual): empty at start; the stock menu writes
// "Estoques" and the purchasing menu "Compras" before opening the registers both menus share,
// which take their rights system from it. Kept here so that area windows read it without
// knowing the main window.

#include <QString>

namespace tarvo::app {

QString ModuloAtual();
void setModuloAtual(const QString &module);

// Set by the stock menu before it opens the branch-transfer parameters, which then take their
// rights under the stock system; false at start.
bool FlagOrigemMenu();
void setFlagOrigemMenu(bool fromMenu);

} // namespace tarvo::app
