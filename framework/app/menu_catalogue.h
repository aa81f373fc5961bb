#pragma once

// The rows of the menu catalogue (TMENU) that the program itself relies on, and the seeding
// that puts them in a database when it is created or brought up to date.
//
// The administrator right replaces any hidden support account: it is an ordinary catalogue
// routine, granted and taken away through TUSUARIOS_MENU like every other, and it is what the
// user record's support flag reports. It is kept out of the menus (ROTINA_VISIVEL 'N').

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

// A routine of the catalogue: system, menu and item.
struct MenuRoutine {
    QString system;
    int menu = 0;
    int item = 0;
};

// "Principal": the main program's system.
QString sistemaPrincipal();
// ("Principal", 99, 1) "Administrador do sistema".
MenuRoutine administratorRight();
// ("Principal", 13, 1): the main-menu right the user record carries.
MenuRoutine mainMenuRight();

// Inserts the catalogue rows above, or brings their columns back to these values (one upsert
// per row, in one transaction). Run after the schema is applied.
void seedMenuCatalogue(db::Database &db);

// "column = ?" comparing catalogue texts (systems, captions) without regard to case or accents,
// the same way on both engines: callers have always written them either way ("ESTOQUES" and
// "Estoques").
QString sameTextCondition(const QString &column);

} // namespace tarvo::app
