#include "framework/ui/child_signals.h"

#include <QObject>

namespace tarvo::ui {

void cutChildSignals(QObject *owner)
{
    if (!owner)
        return;
    const QList<QObject *> descendants = owner->findChildren<QObject *>();
    for (QObject *child : descendants)
        QObject::disconnect(child, nullptr, owner, nullptr);
}

} // namespace tarvo::ui
