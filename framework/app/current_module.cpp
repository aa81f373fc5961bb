#include "framework/app/current_module.h"

namespace tarvo::app {

namespace {

QString &currentModule()
{
    static QString module;
    return module;
}

bool &fromMenu()
{
    static bool flag = false;
    return flag;
}

} // namespace

QString ModuloAtual()
{
    return currentModule();
}

void setModuloAtual(const QString &module)
{
    currentModule() = module;
}

bool FlagOrigemMenu()
{
    return fromMenu();
}

void setFlagOrigemMenu(bool flag)
{
    fromMenu() = flag;
}

} // namespace tarvo::app
