/*
 * Builds the status bar and help wiring shared by the plain report forms, handing the bar back
 * through a reference and its label as the result.
 */
#include "reports/ui/forma_antiga.h"

#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::reports {

QLabel *RodapeFormaAntiga(QWidget *form, QVBoxLayout *raiz, QStatusBar *&barra,
                          QPushButton *ajuda)
{
    barra = new QStatusBar(form);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    auto *painel = new QLabel(barra);
    painel->setMinimumWidth(300);
    barra->addWidget(painel);
    raiz->addWidget(barra);
    // One handler serves both F1 and the button. With the form as the connections' context, they
    // end when it is destroyed, so the captured pointer is not used afterwards.
    const auto abre = [form] { ui::guarded([form] { AbreAjudaAntiga(form); }); };
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), form), &QShortcut::activated, form,
                     abre);
    if (ajuda)
        QObject::connect(ajuda, &QPushButton::clicked, form, abre);
    return painel;
}

} // namespace tarvo::reports
