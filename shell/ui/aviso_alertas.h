#pragma once

// The alert notice of the main window: the unread-alert count on its icon at start, then from
// TThreadAlerta, and from the alert centre each time its current alert changes.

#include <functional>

class QLabel;

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

class TF_kelm;
class TThreadAlerta;

// Counts the current user's unread alerts on a connection of its own to db's database and sets
// the icon's picture and hint; a failing count shows its message and counts 0.
void AtualizaAvisoAlertas(db::Database &db, QLabel *icon);

// Starts the counter thread of the icon, kept by the icon: the counts reach the icon and a
// counting error's message is shown on the main thread. Tests give the sleeper.
TThreadAlerta *IniciaThreadAlerta(db::Database &db, QLabel *icon,
                                  std::function<bool(int)> sleeper = {});

// Installs the notice's hooks on the main tools.
void InstalaAvisoAlertas();

} // namespace tarvo::shell
