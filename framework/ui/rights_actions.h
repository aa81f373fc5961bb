#pragma once

// Applies a user's rights to a routine window's three record actions (insert, alter, delete).
// An action the user may not use is withdrawn for good: hidden, disabled and without its
// shortcuts, and it stays so even when the window later enables or shows its actions again,
// so neither its button nor its shortcut can run it. An allowed action is made visible.
//
// Rights fail closed (framework/app/rights.h): without a rights row every action is
// withdrawn; only "S" keeps one. Database errors reach the caller.

#include <QString>

class QAction;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {

// By the routine's caption in the catalogue (TMENU.DESCRICAO) within the system.
void AplicaPermissoesPorRotina(db::Database &db, int user, int company, const QString &system,
                               const QString &routine, QAction *insertAction, QAction *alterAction,
                               QAction *deleteAction);

// By the routine's menu and item within the system.
void AplicaPermissoesPorItemMenu(db::Database &db, int user, int company, const QString &system,
                                 int menu, int item, QAction *insertAction, QAction *alterAction,
                                 QAction *deleteAction);

// Withdraws one action as above (nullptr is ignored).
void retiraAcao(QAction *action);
// Whether the action was withdrawn by a right.
bool acaoRetirada(const QAction *action);

} // namespace tarvo::ui
