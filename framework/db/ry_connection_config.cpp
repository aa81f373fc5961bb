#include "framework/db/ry_connection_config.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/kelm_ini.h"
#include "framework/db/ry_application_context.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace tarvo::db {

namespace {

const QString sectionDatabase = QStringLiteral("BANCO DE DADOS");
const QString sectionPrinting = QStringLiteral("IMPRESSAO");
const QString defaultProvider = QStringLiteral("SQLOLEDB.1");
const QString defaultSqliteFile = QStringLiteral("tarvo.db");
constexpr int defaultTimerParamDelay = 15000;
constexpr int defaultDelayLostConnection = 5000;

const QString driverSqlite = QStringLiteral("SQLITE");
const QString driverPostgres = QStringLiteral("POSTGRESQL");

ConfigFormPresenter *currentFormPresenter = nullptr;

// One record for the whole run. Start-up threads read it too, hence the lock.
QMutex cacheMutex;
TRyIniParameters cachedParameters;

TRyIniParameters cacheCopy()
{
    QMutexLocker lock(&cacheMutex);
    return cachedParameters;
}

void replaceCache(const TRyIniParameters &parameters)
{
    QMutexLocker lock(&cacheMutex);
    cachedParameters = parameters;
}

QString withTermination(const QString &question)
{
    return question + QStringLiteral("\n\nSe você responder NÃO a aplicação será encerrada.");
}

// Queued, so that it may be asked from the start-up thread; it does nothing unless the main
// event loop is running (during start-up the sequence itself stops on the terminating mark).
void requestApplicationQuit()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

bool knownDriver(const QString &text)
{
    const QString driver = text.trimmed();
    return driver.isEmpty() || driver.compare(driverSqlite, Qt::CaseInsensitive) == 0 ||
           driver.compare(driverPostgres, Qt::CaseInsensitive) == 0;
}

Engine driverFromText(const QString &text)
{
    return text.trimmed().compare(driverPostgres, Qt::CaseInsensitive) == 0 ? Engine::Postgres
                                                                            : Engine::Sqlite;
}

// "host", "host:port" or "[v6 address]:port". A port that is not a number leaves the text
// whole, so that the connection fails with the driver's own message.
void splitHostAndPort(const QString &text, QString &host, int &port)
{
    host = text.trimmed();
    port = 0;
    QString name;
    QString portText;
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return;
        name = host.mid(1, close - 1);
        const QString rest = host.mid(close + 1);
        if (rest.isEmpty()) {
            host = name;
            return;
        }
        if (!rest.startsWith(QLatin1Char(':')))
            return;
        portText = rest.mid(1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        name = host.left(colon);
        portText = host.mid(colon + 1);
    } else {
        return;
    }
    bool ok = false;
    const int number = portText.toInt(&ok);
    if (!ok || number <= 0 || number > 65535)
        return;
    host = name;
    port = number;
}

} // namespace

void installConfigFormPresenter(ConfigFormPresenter *presenter)
{
    currentFormPresenter = presenter;
}

ConfigFormPresenter *configFormPresenter()
{
    return currentFormPresenter;
}

QString TRyConnectionConfig::IniFilePath()
{
    return homePath(QStringLiteral("KELM.INI"));
}

QString TRyConnectionConfig::UdlFilePath()
{
    return homePath(QStringLiteral("KELM.UDL"));
}

QString TRyConnectionConfig::IniFileFault(const QString &fileName)
{
    KelmIni ini;
    try {
        ini = KelmIni::load(fileName);
    } catch (const Error &e) {
        return e.message();
    }
    if (!QFile::exists(fileName))
        return QString();
    const QString name = QDir::toNativeSeparators(fileName);
    if (!ini.wellFormed() || !ini.hasSection(sectionDatabase))
        return QStringLiteral("O arquivo de configuração %1 está danificado ou não é um arquivo "
                              "de configuração da conexão com o Banco de Dados.")
            .arg(name);
    const QString driver = ini.readString(sectionDatabase, QStringLiteral("DRIVER"), QString());
    if (!knownDriver(driver))
        return QStringLiteral("O arquivo de configuração %1 indica um banco de dados "
                              "desconhecido (DRIVER=%2); os aceitos são SQLITE e POSTGRESQL.")
            .arg(name, driver.trimmed());
    return QString();
}

void TRyConnectionConfig::ReadIniFile(TRyIniParameters &p, const QString &fileName)
{
    const QString fault = IniFileFault(fileName);
    if (!fault.isEmpty())
        throw Error(fault);
    const KelmIni ini = KelmIni::load(fileName);
    const QString &db = sectionDatabase;
    p.Host = ini.readString(db, QStringLiteral("HOST"), QString());
    p.IP = ini.readString(db, QStringLiteral("IP"), QString());
    p.Path = ini.readString(db, QStringLiteral("PATH"), QString());
    p.OSAuthentication = ini.readBool(db, QStringLiteral("OS_AUTHENTICATION"), false) ||
                         ini.readString(db, QStringLiteral("OS_AUTHENTICATION"), QString())
                                 .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    p.UserName = ini.readString(db, QStringLiteral("USERNAME"), QString());
    p.Password = ini.readString(db, QStringLiteral("PASSWORD"), QString());
    p.Provider = ini.readString(db, QStringLiteral("Provider"), defaultProvider);
    p.Data = ini.readInteger(db, QStringLiteral("DATA"), 0);
    p.PasswordScrambled =
        p.Data > 0 || ini.readString(db, QStringLiteral("DATA"), QString()) == QLatin1String("OK");
    p.PlainPassword =
        p.PasswordScrambled ? CriptografaTexto(p.Password, QStringLiteral("D")) : p.Password;
    p.PrinterPath = ini.readString(sectionPrinting, QStringLiteral("PATHPRINTER"), QString());
    p.DelayLostConnection =
        ini.readInteger(db, QStringLiteral("DelayLostConnection"), defaultDelayLostConnection);
    p.TimerParamEnabled = ini.readBool(db, QStringLiteral("TimerParamEnabled"), false);
    p.TimerParamDelay =
        ini.readInteger(db, QStringLiteral("TimerParamDelay"), defaultTimerParamDelay);
    p.AnimateSplash = ini.readBool(db, QStringLiteral("AnimateSplash"), true);
    p.Driver = driverFromText(ini.readString(db, QStringLiteral("DRIVER"), driverSqlite));
    p.Loaded = true;
    UpgradeIniFile(p, fileName);
}

void TRyConnectionConfig::UpgradeIniFile(const TRyIniParameters &p, const QString &fileName)
{
    if (!QFile::exists(fileName) || p.Data >= 2)
        return;
    KelmIni ini = KelmIni::load(fileName);
    const QString &db = sectionDatabase;
    ini.setValue(db, QStringLiteral("PASSWORD"),
                 p.PasswordScrambled ? p.Password
                                     : CriptografaTexto(p.PlainPassword, QStringLiteral("E")));
    ini.setInteger(db, QStringLiteral("DATA"), 2);
    ini.setValue(db, QStringLiteral("Provider"), defaultProvider);
    ini.setBool(db, QStringLiteral("TimerParamEnabled"), false);
    ini.setInteger(db, QStringLiteral("TimerParamDelay"), defaultTimerParamDelay);
    ini.setInteger(db, QStringLiteral("DelayLostConnection"), defaultDelayLostConnection);
    ini.setBool(db, QStringLiteral("AnimateSplash"), true);
    ini.save(fileName);
    QFile::remove(QFileInfo(fileName).dir().filePath(QStringLiteral("KELM.UDL")));
}

void TRyConnectionConfig::WriteIniFile(const TRyIniParameters &p, const QString &fileName)
{
    // Lines of other programs' sections are kept; a damaged file is replaced whole.
    KelmIni ini = KelmIni::load(fileName);
    if (!ini.wellFormed())
        ini = KelmIni();
    const QString &db = sectionDatabase;
    ini.setValue(db, QStringLiteral("DRIVER"),
                 p.Driver == Engine::Postgres ? driverPostgres : driverSqlite);
    ini.setValue(db, QStringLiteral("HOST"), p.Host);
    ini.setValue(db, QStringLiteral("IP"), p.IP);
    ini.setValue(db, QStringLiteral("PATH"), p.Path);
    ini.setBool(db, QStringLiteral("OS_AUTHENTICATION"), p.OSAuthentication);
    ini.setValue(db, QStringLiteral("USERNAME"), p.UserName);
    ini.setValue(db, QStringLiteral("PASSWORD"),
                 CriptografaTexto(p.PlainPassword, QStringLiteral("E")));
    ini.setValue(db, QStringLiteral("Provider"), p.Provider);
    ini.setInteger(db, QStringLiteral("DATA"), 2);
    ini.setBool(db, QStringLiteral("TimerParamEnabled"), p.TimerParamEnabled);
    ini.setInteger(db, QStringLiteral("TimerParamDelay"), p.TimerParamDelay);
    ini.setInteger(db, QStringLiteral("DelayLostConnection"), p.DelayLostConnection);
    ini.setBool(db, QStringLiteral("AnimateSplash"), p.AnimateSplash);
    ini.setValue(sectionPrinting, QStringLiteral("PATHPRINTER"), p.PrinterPath);
    ini.save(fileName);
}

TRyConnectionParameters TRyConnectionConfig::MakeConnectionParameters(const TRyIniParameters &p)
{
    TRyConnectionParameters out;
    out.PrinterPath = p.PrinterPath;
    ConnectionSettings &s = out.Settings;
    s.engine = p.Driver;
    if (p.Driver == Engine::Sqlite) {
        QString file = p.Path.trimmed();
        if (file.isEmpty())
            file = defaultSqliteFile;
        s.sqliteFile = QDir::isRelativePath(file) ? homePath(file) : file;
        return out;
    }
    splitHostAndPort(p.Host, s.host, s.port);
    s.database = p.Path.trimmed();
    s.osAuthentication = p.OSAuthentication;
    if (!p.OSAuthentication) {
        s.user = p.UserName;
        s.password = p.PlainPassword;
    }
    return out;
}

void TRyConnectionConfig::GetIniParameters(TRyIniParameters &parameters)
{
    QMutexLocker lock(&cacheMutex);
    if (!cachedParameters.Loaded)
        ReadIniFile(cachedParameters);
    parameters = cachedParameters;
}

TRyIniParameters TRyConnectionConfig::GetIniParameters()
{
    TRyIniParameters parameters;
    GetIniParameters(parameters);
    return parameters;
}

QString TRyConnectionConfig::GetPrinterPath()
{
    return GetIniParameters().PrinterPath;
}

void TRyConnectionConfig::ResetCache()
{
    replaceCache(TRyIniParameters());
}

std::unique_ptr<Database> TRyConnectionConfig::openQuietly(const ConnectionSettings &settings,
                                                           const QString &purpose)
{
    try {
        return Database::open(settings, purpose);
    } catch (const std::exception &) {
        return nullptr;
    }
}

bool TRyConnectionConfig::TestConnection(const TRyConnectionParameters &parameters)
{
    const QString purpose =
        QStringLiteral("Teste_") +
        QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss_zzz"));
    std::unique_ptr<Database> db = openQuietly(parameters.Settings, purpose);
    if (!db)
        return false;
    try {
        db->close();
    } catch (const std::exception &) {
        // it connected; closing is not part of the test
    }
    return true;
}

bool TRyConnectionConfig::TestConfiguration(const TRyIniParameters &parameters)
{
    try {
        return TestConnection(MakeConnectionParameters(parameters));
    } catch (const std::exception &) {
        return false;
    }
}

// The check opens the very connection it tests and hands it over, so that configuring a
// connection costs one connection, not a test connection before the real one.
std::unique_ptr<Database> TRyConnectionConfig::checkedConnection(const QString &purpose)
{
    for (;;) {
        if (const QString fault = IniFileFault(); !fault.isEmpty()) {
            // The file stays as it is until the window saves new settings over it.
            if (!ConfirmacaoSistema(withTermination(
                    fault +
                    QStringLiteral("\n\nDeseja abrir a Configuração do Banco de Dados?")))) {
                // The run ends; what it still reads are blank settings, never the damaged file.
                TRyIniParameters blank;
                blank.Loaded = true;
                replaceCache(blank);
                TRyApplicationContext::SetTerminating();
                requestApplicationQuit();
                return nullptr;
            }
            TRyIniParameters edited;
            if (!ShowConfigForm(edited, true, true))
                return nullptr;
            replaceCache(edited);
            continue;
        }
        if (!QFile::exists(IniFilePath())) {
            if (!ConfirmacaoSistema(withTermination(QStringLiteral(
                    "O arquivo de configuração da conexão com o Banco de Dados não foi localizado, "
                    "deseja abrir a Configuração do Banco de Dados?")))) {
                TRyApplicationContext::SetTerminating();
                return nullptr;
            }
            TRyIniParameters edited = cacheCopy();
            if (!ShowConfigForm(edited, true, true))
                return nullptr;
            replaceCache(edited);
        }
        const TRyIniParameters current = GetIniParameters();
        if (std::unique_ptr<Database> db =
                openQuietly(MakeConnectionParameters(current).Settings, purpose))
            return db;
        if (!ConfirmacaoSistema(withTermination(QStringLiteral(
                "Não é possível conectar ao Banco de Dados com as configurações atuais, deseja "
                "abrir a Configuração do Banco de Dados?")))) {
            TRyApplicationContext::SetTerminating();
            requestApplicationQuit();
            return nullptr;
        }
        TRyIniParameters edited = current;
        if (!ShowConfigForm(edited, true, true))
            return nullptr;
        replaceCache(edited);
    }
}

std::unique_ptr<Database> TRyConnectionConfig::ConfigureConnection(const QString &purpose)
{
    return checkedConnection(purpose);
}

bool TRyConnectionConfig::CheckConfiguration()
{
    return checkedConnection(QStringLiteral("Teste_configuracao")) != nullptr;
}

bool TRyConnectionConfig::ShowConfigForm(TRyIniParameters &parameters, bool apply,
                                         bool terminateOnCancel)
{
    TRyIniVerifyResult result;
    if (ConfigFormPresenter *presenter = configFormPresenter())
        result = presenter->Execute(parameters, apply && terminateOnCancel);
    if (result.Accepted) {
        if (apply) {
            WriteIniFile(result.Parameters);
            parameters = result.Parameters;
        }
        return true;
    }
    if (apply && terminateOnCancel) {
        TRyApplicationContext::SetTerminating();
        requestApplicationQuit();
    }
    return false;
}

bool TRyConnectionConfig::EditConfiguration()
{
    TRyIniParameters current;
    if (IniFileFault().isEmpty())
        ReadIniFile(current); // a damaged file opens the window on blank values
    return ShowConfigForm(current, true, false);
}

std::unique_ptr<Database> TRyConnectionConfig::ConfigureWithValues(Engine driver,
                                                                   const QString &host,
                                                                   const QString &database,
                                                                   const QString &user,
                                                                   const QString &password)
{
    TRyIniParameters p;
    p.Driver = driver;
    p.Host = host;
    p.Path = database;
    p.UserName = user;
    p.Password = password;
    p.PlainPassword = password;
    p.Provider = defaultProvider;
    p.PrinterPath = QStringLiteral("LPT1.txt");
    return openQuietly(MakeConnectionParameters(p).Settings, QStringLiteral("ConfigureWithValues"));
}

} // namespace tarvo::db
