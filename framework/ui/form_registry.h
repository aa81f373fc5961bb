#pragma once

// Routine windows by class name. Each area's windows library registers its form classes from
// an explicit registration function that the shell calls at start.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarvo {

using FormFactory = std::function<QWidget *()>;

void registerFormClass(const QString &className, FormFactory factory);
bool isFormClassRegistered(const QString &className);
QStringList registeredFormClasses();
// Forgets every registered class, so that a test registers the areas' windows afresh.
void forgetFormClasses();

template <typename Form> void registerFormClass(const QString &className)
{
    registerFormClass(className, [] { return new Form(nullptr); });
}

// A new window of the registered class, with no owner; nullptr when the name is unknown.
QWidget *CriaFormPorNome(const QString &className);

} // namespace tarvo
