#pragma once

// Per-workstation values that the program keeps "in the registry" live in one ini file in the
// home folder (registro.ini), under the same key paths: "HKEY_CURRENT_USER\Corvane\SistemaCorvane"
// becomes the group "HKEY_CURRENT_USER/Corvane/SistemaCorvane".

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo {

// Absolute path of the ini file that stands in for the registry.
QString registryFilePath();

// Group path for a registry key path: "\" separators become "/", outer separators are dropped.
QString registryGroupPath(const QString &keyPath);

// The value, or nullopt when the key or the value does not exist. Reading never creates the
// file, the key or the value. Throws tarvo::Error when the store cannot be read.
std::optional<QVariant> registryRead(const QString &keyPath, const QString &name);

// Writes the value, creating the key when missing. Throws tarvo::Error when the store cannot be
// written.
void registryWrite(const QString &keyPath, const QString &name, const QVariant &value);

} // namespace tarvo
