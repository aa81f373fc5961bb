/*
 * Maps class names to factories in one process-wide table, from which windows are created by name.
 */
#include "framework/ui/form_registry.h"

#include <QHash>
#include <QWidget>

namespace tarvo {

namespace {
QHash<QString, FormFactory> &registry()
{
    static QHash<QString, FormFactory> forms;
    return forms;
}
} // namespace

void registerFormClass(const QString &className, FormFactory factory)
{
    // Registering a name again replaces its factory.
    registry().insert(className, std::move(factory));
}

bool isFormClassRegistered(const QString &className)
{
    return registry().contains(className);
}

QStringList registeredFormClasses()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

void forgetFormClasses()
{
    registry().clear();
}

QWidget *CriaFormPorNome(const QString &className)
{
    const auto it = registry().constFind(className);
    // An empty factory counts as unknown, because calling an empty std::function would throw.
    if (it == registry().constEnd() || !*it)
        return nullptr;
    return (*it)();
}

} // namespace tarvo
