#pragma once

// The rows of the menu catalogue (TMENU) that the program itself relies on, and the seeding
// that puts them in a database when it is created or brought up to date.
//
// The administrator right replaces any hidden support account: it is an ordinary catalogue
// routine, granted and taken away through TUSUARIOS_MENU like every other, and it is what the
// user record's support flag reports. It is kept out of the menus (ROTINA_VISIVEL 'N').

#include <QList>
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

// One catalogue row as an area ships it.
struct LinhaCatalogoMenu {
    QString sistema;
    int menu = 0;
    int item = 0; // 0: the group's header
    QString descricao;
    QString formul; // the window opened by class name; empty: none
    QString bpl;    // the library holding that class, for rows opened by name
    bool visivel = true;
};

// Whether a seeding writes the class columns (FORMUL, BPL; null when empty) or leaves them:
// a seeding of captions alone never clears the class another one gave the same row.
enum class ColunasClasse { Deixa, Grava };

// Inserts the rows, or brings their columns back to these values: one upsert per row, in one
// transaction. Rights already given are not touched.
void gravaLinhasCatalogo(db::Database &db, const QList<LinhaCatalogoMenu> &linhas,
                         ColunasClasse classe);

// An older database numbered a system's routines otherwise: each routine row (ITEM > 0) whose
// caption these rows place elsewhere moves there with the rights users hold on it; a row left
// where a moved caption goes is removed with its rights. Run before the seeding.
void moveLinhasPorDescricao(db::Database &db, const QString &sistema,
                            const QList<LinhaCatalogoMenu> &linhas);

// "column = ?" comparing catalogue texts (systems, captions) without regard to case or accents,
// the same way on both engines: callers have always written them either way ("ESTOQUES" and
// "Estoques").
QString sameTextCondition(const QString &column);

} // namespace tarvo::app
