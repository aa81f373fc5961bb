#pragma once

// A data module that lives as long as the window (or main window) that owns it: made as one of
// the owner's children under the module's name, found there by that name, freed with the owner.
// A module the whole program reaches may also be kept in a pointer of its own while it lives.

#include <QObject>
#include <QString>

namespace tarvo::db {

class Database;

template <typename Module> class ModuleHolder : public QObject {
public:
    ModuleHolder(Database &connection, QObject &owner, const QString &name,
                 Module **programa = nullptr)
        : QObject(&owner), module(connection), programa_(programa)
    {
        setObjectName(name);
        if (programa_)
            *programa_ = &module;
    }
    ~ModuleHolder() override
    {
        if (programa_ && *programa_ == &module)
            *programa_ = nullptr;
    }
    Module module;

private:
    Module **programa_;
};

// Makes the module as a child of `owner` named `name`.
template <typename Module>
Module &criaModulo(Database &connection, QObject &owner, const QString &name,
                   Module **programa = nullptr)
{
    return (new ModuleHolder<Module>(connection, owner, name, programa))->module;
}

// The module named `name` among the owner's direct children; nullptr when none.
template <typename Module> Module *moduloDe(const QObject &owner, const QString &name)
{
    for (QObject *child : owner.findChildren<QObject *>(name, Qt::FindDirectChildrenOnly))
        if (auto *holder = dynamic_cast<ModuleHolder<Module> *>(child))
            return &holder->module;
    return nullptr;
}

} // namespace tarvo::db
