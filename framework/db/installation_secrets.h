#pragma once

// The secret store of the installation a database belongs to. The first workstation that needs
// it (at the first start) creates the key file in its home folder and records the key's id in
// the database; every other workstation of a shared database must hold a copy of that file.
// A workstation without it, or with another one, is told which file to copy and stores nothing.

#include "framework/core/secret_store.h"

#include <QString>

#include <functional>

namespace tarvo::db {

class Database;

// The store; creates the key when neither this workstation nor the database has one. Throws
// Error with keyFileAdvice() when this workstation lacks the installation's key or holds another.
SecretStore installationSecrets(Database &db);

// Empty when this workstation can read and store the installation's secrets; otherwise what to
// do, naming the file. Creates the key on the installation's first start.
QString prepareInstallationSecrets(Database &db);

// The message telling a workstation to copy the key file from the first workstation.
QString keyFileAdvice(bool otherKey);

// A credential sealed to be stored. Throws Error with keyFileAdvice() when this workstation
// lacks the installation's key: nothing is stored until it has it.
QString sealCredential(Database &db, const QString &plain);

// A stored credential in the clear. A sealed value is opened; a value an older version only
// scrambled is unscrambled and, when this workstation holds the key, sealed and handed to
// `storeSealed` to be written back in its place (once).
QString revealCredential(Database &db, const QString &stored,
                         const std::function<void(const QString &sealed)> &storeSealed);

// A stored credential that older versions kept in the clear. A sealed value is opened; a clear
// one comes back as it is and, when this workstation holds the key, is sealed and handed to
// `storeSealed` to be written back in its place (once).
QString revealClearCredential(Database &db, const QString &stored,
                              const std::function<void(const QString &sealed)> &storeSealed);

} // namespace tarvo::db
