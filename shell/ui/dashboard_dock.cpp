/*
 * Finds dashboards among the MDI windows by the "unidade" property of their form, so windows
 * without it are passed over. Docking links the form's destruction to the status panel, which
 * needs no further call to be cleared.
 */
#include "shell/ui/dashboard_dock.h"

#include "shell/ui/tf_kelm.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace tarvo::shell {

namespace {

const char *const unidadeProp = "unidade";

} // namespace

void DocaDashboard(TF_kelm &window, const QString &unidade)
{
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList()) {
        QWidget *form = sub->widget();
        if (!form || form->property(unidadeProp).toString() != unidade)
            continue;
        sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
        sub->showMaximized();
        QLabel *painel = window.statusPanel(3);
        if (painel && painel->text().isEmpty())
            painel->setText(unidade);
        QPointer<QLabel> alvo = painel;
        // Clears the panel only if it still shows this unit; a text put there by something else
        // since then stays.
        QObject::connect(form, &QObject::destroyed, painel, [alvo, unidade] {
            if (alvo && alvo->text() == unidade)
                alvo->clear();
        });
        return;
    }
}

bool FechaDashboardAberto(TF_kelm &window)
{
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList()) {
        if (sub->widget() && !sub->widget()->property(unidadeProp).toString().isEmpty()) {
            sub->close();
            return true;
        }
    }
    return false;
}

} // namespace tarvo::shell
