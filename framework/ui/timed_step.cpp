/*
 * Pauses a step in a nested event loop; the zero switch and the last time asked are statics shared
 * by the whole program.
 */
#include "framework/ui/timed_step.h"

#include <QEventLoop>
#include <QTimer>

namespace tarvo::ui {

namespace {

bool &zeradas()
{
    static bool value = false;
    return value;
}

int &ultima()
{
    static int value = 0;
    return value;
}

} // namespace

void AguardaPasso(int milissegundos)
{
    ultima() = milissegundos;
    if (zeradas() || milissegundos <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milissegundos, &loop, &QEventLoop::quit);
    // Clicks and keys are held back, not lost, until events are next processed without this flag.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool ZeraPausasPassos(bool zerar)
{
    const bool antes = zeradas();
    zeradas() = zerar;
    return antes;
}

int UltimaPausaPedida()
{
    return ultima();
}

} // namespace tarvo::ui
