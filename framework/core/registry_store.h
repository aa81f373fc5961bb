#pragma once

// Per-workstation values that the program keeps "in the registry" live in one ini file in the
// home folder (registro.ini), under the same key paths: "HKEY_CURRENT_USER\Tarvo\SistemaTarvo"
// becomes the group "HKEY_CURRENT_USER/Tarvo/SistemaTarvo". A value that earlier versions kept
// under the product's former key is moved to the program's key the first time it is read.

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo {

// The program's keys: its system key and the key of the grid layouts.
QString chaveSistemaTarvo();  // "HKEY_CURRENT_USER\Tarvo\SistemaTarvo"
QString chaveSoftwareTarvo(); // "Software\Tarvo\RyKELM"

// Absolute path of the ini file that stands in for the registry.
QString registryFilePath();

// Group path for a registry key path: "\" separators become "/", outer separators are dropped.
QString registryGroupPath(const QString &keyPath);

// The value, or nullopt when the key or the value does not exist. Reading never creates the
// file, the key or the value, except that a value found only under the former key of one of the
// program's keys is written under the program's key and removed from the former one. Throws
// tarvo::Error when the store cannot be read.
std::optional<QVariant> registryRead(const QString &keyPath, const QString &name);

// Writes the value, creating the key when missing. Throws tarvo::Error when the store cannot be
// written.
void registryWrite(const QString &keyPath, const QString &name, const QVariant &value);

} // namespace tarvo
