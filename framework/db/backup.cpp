/*
 * Copies the connected database into one file, by a method chosen from its engine. Both paths
 * write under a temporary name and end in the same replacement step, reached only after the copy
 * has succeeded. The checkpoint hook is asked once before the copy and can be asked again while it
 * runs; an exception from it stops the work and reaches the caller after the partial file is
 * deleted.
 */
#include "framework/db/backup.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <exception>

#include <sqlite3.h>

namespace tarvo::db {

namespace {

QString temporaryBeside(const QString &file)
{
    return file + QStringLiteral(".tmp");
}

// QFile::rename does not overwrite an existing file, so the old backup is removed first. Call this
// only with a complete temporary file.
void replaceTarget(const QString &temporary, const QString &file)
{
    QFile::remove(file);
    if (!QFile::rename(temporary, file)) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de backup %1.").arg(file));
    }
}

sqlite3 *handleOf(const QSqlDatabase &qdb)
{
    const QVariant handle = qdb.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// The checkpoint asked from inside SQLite's copy: a throw cannot cross the engine, so it is
// kept and thrown again once the statement has stopped.
struct Interruption {
    const BackupHooks *hooks;
    std::exception_ptr thrown;
};

// A progress handler returning 0 lets the statement go on; any other value makes SQLite interrupt
// it.
int checkFromEngine(void *data)
{
    auto *i = static_cast<Interruption *>(data);
    try {
        i->hooks->checkpoint();
        return 0;
    } catch (...) {
        i->thrown = std::current_exception();
        return 1;
    }
}

void backupSqlite(Database &db, const QString &file, const BackupHooks &hooks)
{
    const QString temporary = temporaryBeside(file);
    QFile::remove(temporary);
    Interruption interruption{&hooks, nullptr};
    sqlite3 *handle = handleOf(db.qt());
    if (handle && hooks.checkpoint)
        sqlite3_progress_handler(handle, 100000, checkFromEngine, &interruption);
    // Takes the handler off on every way out, because it holds the address of the local
    // interruption. Declared after interruption, this object is destroyed before it.
    struct Restore {
        sqlite3 *handle;
        ~Restore()
        {
            if (handle)
                sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        }
    } restore{hooks.checkpoint ? handle : nullptr};
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(temporary)});
    } catch (const Error &) {
        QFile::remove(temporary);
        // The interrupted statement shows up as a database error, but the kept exception is the
        // cause, so the caller gets that one with its own type.
        if (interruption.thrown)
            std::rethrow_exception(interruption.thrown);
        throw;
    }
    replaceTarget(temporary, file);
}

// Backslashes go first, or those added before colons would be doubled: a:b\c becomes a:b\\c and
// then a\:b\\c.
QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return text;
}

void backupPostgres(Database &db, const QString &file, const BackupHooks &hooks)
{
    const ConnectionSettings &settings = db.settings();
    const QString temporary = temporaryBeside(file);
    QFile::remove(temporary);
    QTemporaryDir folder; // owner-only, removed with the password file in it
    if (!folder.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária do backup."));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq prefers PGPASSWORD to a password file, so an inherited value would override the
    // password from the settings.
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!settings.password.isEmpty()) {
        QSaveFile passwords(folder.filePath(QStringLiteral("pgpass")));
        // Permissions are narrowed before the password is written. commit() then gives the file
        // its final name, which is the one fileName() returns.
        if (!passwords.open(QIODevice::WriteOnly) ||
            !passwords.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            passwords.write(pgPassFileLine(settings).toUtf8() + '\n') < 0 || !passwords.commit())
            throw Error(QStringLiteral("Não foi possível preparar a senha do backup."));
        environment.insert(QStringLiteral("PGPASSFILE"), passwords.fileName());
    }
    QProcess dump;
    dump.setProcessEnvironment(environment);
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    dump.start(hooks.pgDumpProgram, pgDumpArguments(settings, temporary));
    if (!dump.waitForStarted(30000))
        throw Error(QStringLiteral("Não foi possível iniciar %1: %2")
                        .arg(hooks.pgDumpProgram, dump.errorString()));
    try {
        while (!dump.waitForFinished(200)) {
            if (hooks.checkpoint)
                hooks.checkpoint();
            if (hooks.progress)
                hooks.progress(QFileInfo(temporary).size());
        }
    } catch (...) {
        // The process is killed and waited for before the removal, since a running pg_dump could
        // still be writing the file.
        dump.kill();
        dump.waitForFinished(5000);
        QFile::remove(temporary);
        throw;
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(temporary);
        const QString said = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        throw Error(QStringLiteral("O backup do banco de dados falhou: %1")
                        .arg(said.isEmpty() ? dump.errorString() : said));
    }
    replaceTarget(temporary, file);
}

} // namespace

QStringList pgDumpArguments(const ConnectionSettings &settings, const QString &file)
{
    // With --no-password pg_dump fails instead of waiting at a prompt. An empty host or user, or a
    // port of 0, is left to pg_dump's own defaults.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file"), file};
    if (!settings.host.isEmpty())
        args << QStringLiteral("--host") << settings.host;
    if (settings.port > 0)
        args << QStringLiteral("--port") << QString::number(settings.port);
    if (!settings.user.isEmpty())
        args << QStringLiteral("--username") << settings.user;
    if (!settings.searchPath.isEmpty())
        args << QStringLiteral("--schema") << settings.searchPath;
    args << QStringLiteral("--dbname") << settings.database;
    return args;
}

// An omitted host or port becomes the wildcard *. With no host, port 5432, database erp, user ana
// and password a:b, the line is *:5432:erp:ana:a\:b.
QString pgPassFileLine(const ConnectionSettings &settings)
{
    return QStringList{escaped(settings.host.isEmpty() ? QStringLiteral("*") : settings.host),
                       settings.port > 0 ? QString::number(settings.port) : QStringLiteral("*"),
                       escaped(settings.database), escaped(settings.user),
                       escaped(settings.password)}
        .join(QLatin1Char(':'));
}

void backupDatabase(Database &db, const QString &file, const BackupHooks &hooks)
{
    // SQLite refuses VACUUM inside a transaction, and pg_dump's own connection would not see
    // uncommitted rows.
    if (db.inTransaction())
        throw Error(QStringLiteral("O backup não pode ser feito dentro de uma transação."));
    if (hooks.checkpoint)
        hooks.checkpoint();
    if (db.engine() == Engine::Postgres)
        backupPostgres(db, file, hooks);
    else
        backupSqlite(db, file, hooks);
}

} // namespace tarvo::db
