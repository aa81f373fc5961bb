#include "framework/core/registry_store.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QSettings>

namespace tarvo {

namespace {

QString statusText(QSettings::Status status, const QString &file)
{
    if (status == QSettings::FormatError)
        return QStringLiteral("O arquivo %1 não está no formato esperado.").arg(file);
    return QStringLiteral("Sem acesso ao arquivo %1.").arg(file);
}

} // namespace

QString registryFilePath() { return homePath(QStringLiteral("registro.ini")); }

QString registryGroupPath(const QString &keyPath)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

std::optional<QVariant> registryRead(const QString &keyPath, const QString &name)
{
    const QString file = registryFilePath();
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw Error(statusText(settings.status(), file));
    const QString key = registryGroupPath(keyPath) + QLatin1Char('/') + name;
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key);
}

void registryWrite(const QString &keyPath, const QString &name, const QVariant &value)
{
    const QString file = registryFilePath();
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() == QSettings::NoError) {
        settings.setValue(registryGroupPath(keyPath) + QLatin1Char('/') + name, value);
        settings.sync();
    }
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Não foi possível gravar o valor %1 em %2. %3")
                        .arg(name, keyPath, statusText(settings.status(), file)));
}

} // namespace tarvo
