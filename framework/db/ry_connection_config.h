#pragma once

// Connection settings of the workstation: the file KELM.INI in the home folder, read once per
// run, upgraded when an older version wrote it, turned into connection settings, tested, and
// edited through the configuration window when it is missing or does not connect.
//
// [BANCO DE DADOS] DRIVER chooses the engine: "SQLITE" (the default) or "POSTGRESQL".
// SQLite: PATH is the database file, relative to the home folder ("tarvo.db" when empty).
// PostgreSQL: HOST is "host" or "host:port", PATH the database, USERNAME and PASSWORD the
// login; with OS_AUTHENTICATION no user or password is sent (peer authentication, or the
// standard password file ~/.pgpass). Provider and IP are kept for older versions and unused.
//
// The password is stored scrambled (reversible obfuscation, not encryption): the file is
// written owner-only.

#include "framework/db/database.h"

#include <QString>

#include <memory>

namespace tarvo::db {

// The settings file in memory. A default-constructed record is the unloaded one.
struct TRyIniParameters {
    QString Host;
    QString IP;
    QString Path;
    bool OSAuthentication = false;
    QString UserName;
    QString Password; // as stored (scrambled when PasswordScrambled)
    QString Provider;
    int Data = 0;
    bool PasswordScrambled = false;
    QString PlainPassword;
    QString PrinterPath;
    int DelayLostConnection = 0; // ms
    bool TimerParamEnabled = false;
    int TimerParamDelay = 0; // ms
    bool AnimateSplash = false;
    bool Loaded = false;
    Engine Driver = Engine::Sqlite;
};

struct TRyConnectionParameters {
    QString PrinterPath;
    ConnectionSettings Settings;
};

// The configuration window's answer.
struct TRyIniVerifyResult {
    bool Accepted = false;
    TRyIniParameters Parameters;
};

// Opens the configuration window. The windows library installs one; without it, opening the
// window counts as cancelled.
class ConfigFormPresenter {
public:
    virtual ~ConfigFormPresenter() = default;
    virtual TRyIniVerifyResult Execute(const TRyIniParameters &parameters, bool startup) = 0;
};

// Installs the presenter used from now on (not owned); nullptr removes it.
void installConfigFormPresenter(ConfigFormPresenter *presenter);
ConfigFormPresenter *configFormPresenter();

class TRyConnectionConfig {
public:
    TRyConnectionConfig() = delete;

    static QString IniFilePath(); // KELM.INI in the home folder
    static QString UdlFilePath(); // KELM.UDL, left by older versions

    // Runs the check (with its questions) and returns the connection that passed it, open.
    // nullptr when the user gave up: the application is then marked terminating.
    static std::unique_ptr<Database> ConfigureConnection(const QString &purpose = QString());
    // The check alone: true when the settings connect (after the window, if it was needed).
    static bool CheckConfiguration();

    // What is wrong with the settings file, naming it: unreadable, damaged or naming an unknown
    // DRIVER. Empty when the file is sound or missing.
    static QString IniFileFault(const QString &fileName = IniFilePath());
    // Throws Error with IniFileFault() when the file is unsound; then it is never rewritten.
    static void ReadIniFile(TRyIniParameters &parameters, const QString &fileName = IniFilePath());
    static void UpgradeIniFile(const TRyIniParameters &parameters,
                               const QString &fileName = IniFilePath());
    static void WriteIniFile(const TRyIniParameters &parameters,
                             const QString &fileName = IniFilePath());

    static TRyConnectionParameters MakeConnectionParameters(const TRyIniParameters &parameters);

    // A copy of the cached record, reading the file first when the cache is not loaded.
    static void GetIniParameters(TRyIniParameters &parameters);
    static TRyIniParameters GetIniParameters();
    static QString GetPrinterPath();

    // The window on the file's current content; saves on acceptance; never terminates and never
    // touches the cached record (changes apply at the next start). True when accepted.
    static bool EditConfiguration();
    // Opens the window with the start-up mark = apply && terminateOnCancel. With apply, an
    // accepted result is written to the file and copied into parameters; cancelled with
    // terminateOnCancel, the application is marked terminating. True when accepted.
    static bool ShowConfigForm(TRyIniParameters &parameters, bool apply, bool terminateOnCancel);

    // A connection opened with these values and a database login; nullptr when it fails.
    static std::unique_ptr<Database> ConfigureWithValues(Engine driver, const QString &host,
                                                         const QString &database,
                                                         const QString &user,
                                                         const QString &password);

    // Open and close a connection; every failure gives false, nothing is raised.
    static bool TestConfiguration(const TRyIniParameters &parameters);
    static bool TestConnection(const TRyConnectionParameters &parameters);

    // Forgets the cached record, as at the start of a run (tests).
    static void ResetCache();

private:
    static std::unique_ptr<Database> checkedConnection(const QString &purpose);
    static std::unique_ptr<Database> openQuietly(const ConnectionSettings &settings,
                                                 const QString &purpose);
};

} // namespace tarvo::db
