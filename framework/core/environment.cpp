#include "framework/core/environment.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/registry_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace tarvo {

namespace {

const QString chaveSistema = chaveSistemaTarvo();

const QString chaveEmulacao = QStringLiteral(
    "SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION");
const QString chaveEmulacaoWow = QStringLiteral(
    "SOFTWARE\\WOW6432Node\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\"
    "FEATURE_BROWSER_EMULATION");

// The rendering-engine version the browser control was asked to emulate (0x2EDF).
constexpr int versaoEmulacao = 11999;

int leCodigo(const QString &name, int missing)
{
    try {
        const std::optional<QVariant> value = registryRead(chaveSistema, name);
        if (!value)
            return missing;
        bool ok = false;
        const int code = value->toString().trimmed().toInt(&ok);
        return ok ? code : missing;
    } catch (const Error &) {
        return missing;
    }
}

QString nomeExecutavel()
{
    QString name;
    if (QCoreApplication::instance())
        name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.isEmpty() ? QStringLiteral("tarvo") : name;
}

} // namespace

void GravaCodUsuarioRegistro(int codUsuario)
{
    registryWrite(chaveSistema, QStringLiteral("CodUsuario"), QString::number(codUsuario));
}

int LeCodUsuarioRegistro() { return leCodigo(QStringLiteral("CodUsuario"), -1); }

void GravaCodEmpresaRegistro(int codEmpresa)
{
    registryWrite(chaveSistema, QStringLiteral("CodEmpresa"), QString::number(codEmpresa));
}

int LeCodEmpresaRegistro() { return leCodigo(QStringLiteral("CodEmpresa"), 1); }

QString LeChaveRegistro(const QString &keyPath, const QString &name)
{
    try {
        const std::optional<QVariant> value =
            registryRead(QStringLiteral("HKEY_CURRENT_USER\\") + keyPath, name);
        return value ? value->toString() : QString();
    } catch (const Error &) {
        return QString();
    }
}

QString PastaArquivosProgramas()
{
    try {
        const std::optional<QVariant> value = registryRead(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
            QStringLiteral("ProgramFilesDir"));
        return value ? value->toString() : QStringLiteral("/opt");
    } catch (const Error &e) {
        MensagemSistema(
            QStringLiteral("Erro ao tentar localizar diretório dos programas instalados! Msg.Original: ")
                + e.message(),
            QStringLiteral("E"));
        return QString();
    }
}

QString NomeComputador()
{
    const QString name = QSysInfo::machineHostName();
    if (name.trimmed().isEmpty())
        return QString();
    return name.left(15);
}

QString UsuarioWindows()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty()) {
        if (const passwd *account = getpwuid(geteuid()))
            user = QString::fromLocal8Bit(account->pw_name);
    }
    return user.left(49);
}

void LeVersaoExecutavel(quint16 &major, quint16 &minor, quint16 &release, quint16 &build)
{
    const QStringList parts = QString::fromLatin1(TARVO_VERSION).split(QLatin1Char('.'));
    const auto part = [&parts](qsizetype i) -> quint16 {
        return i < parts.size() ? parts[i].toUShort() : quint16(0);
    };
    major = part(0);
    minor = part(1);
    release = part(2);
    build = part(3);
}

QString VersaoExecutavel()
{
    quint16 major = 0, minor = 0, release = 0, build = 0;
    LeVersaoExecutavel(major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

std::optional<QStringList> ListaArquivos(const QString &folder, const QString &mask)
{
    const QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    const QStringList filters = mask.isEmpty() ? QStringList() : QStringList{mask};
    QStringList names = dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        names.append(QString());
    return names;
}

int ContaArquivos(const QString &folder, const QString &extension)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    return int(dir.entryList({QStringLiteral("*.") + extension},
                             QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)
                   .size());
}

void ApagaArquivosPasta(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        dir.remove(name);
}

void ApagaPasta(const QString &folder, bool confirm)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    if (confirm
        && !ConfirmacaoSistema(
            QStringLiteral("Deseja excluir permanentemente a pasta \"%1\" e todo o seu conteúdo?")
                .arg(QDir::toNativeSeparators(dir.absolutePath()))))
        return;
    dir.removeRecursively();
}

double TamanhoArquivoKB(const QString &fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\" para leitura.")
                        .arg(fileName));
    return double(file.size()) / 1024.0;
}

bool ConfiguraEmulacaoNavegador(bool showErrors)
{
    struct Step {
        QString key;
        QString failure;
    };
    const QString erroCU = QStringLiteral(
        "Erro ao criar HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\"
        "FeatureControl\\FEATURE_BROWSER_EMULATION. Msg. original: ");
    const QString erroLM = QStringLiteral(
        "Erro ao criar HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\"
        "FeatureControl\\FEATURE_BROWSER_EMULATION. Msg. original: ");
    const Step steps[] = {
        {QStringLiteral("HKEY_CURRENT_USER\\") + chaveEmulacao, erroCU},
        {QStringLiteral("HKEY_LOCAL_MACHINE\\") + chaveEmulacao, erroLM},
        {QStringLiteral("HKEY_LOCAL_MACHINE\\") + chaveEmulacaoWow, erroLM},
    };
    const QString name = nomeExecutavel();
    for (const Step &step : steps) {
        try {
            registryWrite(step.key, name, versaoEmulacao);
        } catch (const Error &e) {
            if (showErrors)
                MensagemSistema(step.failure + e.message(), QStringLiteral("E"));
            return false;
        }
    }
    return true;
}

} // namespace tarvo
