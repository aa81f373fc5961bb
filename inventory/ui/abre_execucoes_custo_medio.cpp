/*
 * Creates the window by its class name and holds the caller in a local event loop until that
 * window is destroyed.
 */
#include "inventory/ui/abre_execucoes_custo_medio.h"

#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"

#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace tarvo::inventory {

void AbreExecucoesCustoMedio(db::Database &, QWidget *parent)
{
    // The fiscal closing register, by its class: this area cannot reach the reports' windows.
    QPointer<QWidget> form = CriaFormPorNome(QStringLiteral("TfrmExecucoesCustoMedio"));
    if (!form) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // setParent without the flag would embed the form in the parent as a child widget.
    if (parent)
        form->setParent(parent, Qt::Window);
    // Closing must destroy the form, because its destroyed signal is what ends the loop below.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::Window);
    form->setWindowModality(Qt::ApplicationModal);
    form->move(form->screen() ? form->screen()->availableGeometry().center() -
                                    form->rect().center()
                              : QPoint());
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    // The pointer is null if the form was destroyed during show(); the quit would then have come
    // too early and exec() would not return.
    if (form)
        loop.exec();
}

} // namespace tarvo::inventory
