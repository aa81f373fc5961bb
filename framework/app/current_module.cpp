#include "framework/app/current_module.h"

namespace tarvo::app {

namespace {

QString &currentModule()
{
    static QString module;
    return module;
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

} // namespace tarvo::app
