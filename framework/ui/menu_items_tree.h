#pragma once

// The tree of routines of a module menu window: the visible routines of one system that the
// logged-in user holds in the user's company.

#include <QString>

class QTreeWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {

// Clears the message and the tree, then fills it in menu order: a menu header (item 0) becomes
// a top-level node, a routine a child of the last header (top level when none came before).
// Each node carries its menu and item as a QPoint(menu, item) in Qt::UserRole. The message
// becomes "Não há itens disponíveis para este menu e usuário!" when the user holds none, or
// "ERRO ao pesquisar itens do menu <system> !" with the original error when the read fails
// (the tree then stays empty). Shows nothing itself. The user is the application context's.
void PreencheArvoreItensMenu(db::Database &db, const QString &system, QTreeWidget *tree,
                             QString &message);

} // namespace tarvo::ui
