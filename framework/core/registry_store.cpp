#include "framework/core/registry_store.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QList>
#include <QSettings>

namespace tarvo {

namespace {

QString statusText(QSettings::Status status, const QString &file)
{
    if (status == QSettings::FormatError)
        return QStringLiteral("O arquivo %1 não está no formato esperado.").arg(file);
    return QStringLiteral("Sem acesso ao arquivo %1.").arg(file);
}

// Where earlier versions, under the product's former name, kept the same keys.
struct ChaveAntiga {
    QString atual, antiga;
};

const QList<ChaveAntiga> &chavesAntigas()
{
    static const QList<ChaveAntiga> chaves = {
        {QStringLiteral("HKEY_CURRENT_USER/Tarvo/SistemaTarvo"),
         QStringLiteral("HKEY_CURRENT_USER/Corvane/SistemaCorvane")},
        {QStringLiteral("Software/Tarvo/RyKELM"), QStringLiteral("Software/Corvane/RyKELM")},
    };
    return chaves;
}

// The former key of a value of the program's keys; empty for any other key.
QString chaveAntigaDe(const QString &key)
{
    for (const ChaveAntiga &c : chavesAntigas()) {
        if (key.startsWith(c.atual + QLatin1Char('/'), Qt::CaseInsensitive))
            return c.antiga + key.mid(c.atual.size());
    }
    return QString();
}

} // namespace

QString chaveSistemaTarvo()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Tarvo\\SistemaTarvo");
}

QString chaveSoftwareTarvo()
{
    return QStringLiteral("Software\\Tarvo\\RyKELM");
}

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
    if (settings.contains(key))
        return settings.value(key);
    const QString antiga = chaveAntigaDe(key);
    if (antiga.isEmpty() || !settings.contains(antiga))
        return std::nullopt;
    // Moved once: from now on the program's key holds it.
    const QVariant value = settings.value(antiga);
    settings.setValue(key, value);
    settings.remove(antiga);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Não foi possível gravar o valor %1 em %2. %3")
                        .arg(name, keyPath, statusText(settings.status(), file)));
    return value;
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
