/*
 * Shows or withdraws a window's insert, delete and alter actions according to the user's rights. A
 * withdrawn action is marked by a property on itself and watched through its changed signal, so
 * later attempts to show or enable it are undone. Nothing here lifts the mark.
 */
#include "framework/ui/rights_actions.h"

#include "framework/app/rights.h"

#include <QAction>

namespace tarvo::ui {

namespace {

const char withdrawnProperty[] = "tarvoAcaoRetirada";

void keepWithdrawn(QAction *action)
{
    // Each setter below can emit changed and so call this function again. The test ends that
    // recursion once the action is hidden, disabled and without shortcuts.
    if (action->isVisible() || action->isEnabled() || !action->shortcuts().isEmpty()) {
        action->setShortcuts({});
        action->setVisible(false);
        action->setEnabled(false);
    }
}

// Insert, then delete, then alter, as the windows have always applied them.
void apply(const app::DireitosRotina &rights, QAction *insertAction, QAction *alterAction,
           QAction *deleteAction)
{
    const std::pair<bool, QAction *> actions[] = {{rights.incluir, insertAction},
                                                  {rights.excluir, deleteAction},
                                                  {rights.alterar, alterAction}};
    for (const auto &[allowed, action] : actions) {
        // A window without one of the actions passes null for it.
        if (!action)
            continue;
        // A granted right only makes the action visible; whether it is enabled is left to the
        // window. An action already withdrawn is hidden again at once.
        if (allowed)
            action->setVisible(true);
        else
            retiraAcao(action);
    }
}

} // namespace

void retiraAcao(QAction *action)
{
    if (!action)
        return;
    // The mark also keeps a second call from connecting the handler twice.
    if (!acaoRetirada(action)) {
        action->setProperty(withdrawnProperty, true);
        // Whatever the window does with the action later, it goes back to withdrawn.
        QObject::connect(action, &QAction::changed, action, [action] { keepWithdrawn(action); });
    }
    // The connection only answers later changes, so the first withdrawal is made here.
    keepWithdrawn(action);
}

bool acaoRetirada(const QAction *action)
{
    return action && action->property(withdrawnProperty).toBool();
}

void AplicaPermissoesPorRotina(db::Database &db, int user, int company, const QString &system,
                               const QString &routine, QAction *insertAction, QAction *alterAction,
                               QAction *deleteAction)
{
    apply(app::DireitosPorRotina(db, user, company, system, routine), insertAction, alterAction,
          deleteAction);
}

void AplicaPermissoesPorItemMenu(db::Database &db, int user, int company, const QString &system,
                                 int menu, int item, QAction *insertAction, QAction *alterAction,
                                 QAction *deleteAction)
{
    apply(app::DireitosPorItemMenu(db, user, company, system, menu, item), insertAction,
          alterAction, deleteAction);
}

} // namespace tarvo::ui
