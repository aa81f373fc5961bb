/*
 * Runs TRyLogRegister::WriteLog in temporary folders and compares the whole written file with the
 * expected text: the entry, a newline, 86 dashes and a newline. The last test drives two failing
 * paths, an absent parent folder and a folder in the file's place, and both must throw Error.
 */
#include "framework/core/errors.h"
#include "framework/core/ry_log_register.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

QString readAll(const QString &path)
{
    QFile file(path);
    // A fatal assertion needs a void function, so a failed open is only recorded here; the empty
    // text then fails the caller's comparison too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

const QString dashes(86, QLatin1Char('-'));

} // namespace

TEST(TRyLogRegister, CreatesTheFolderAndWritesTheEntryClosedByDashes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(s("logs_estoque"));
    TRyLogRegister::WriteLog(s("Estação: CAIXA01 | Msg. Original: Saldo insuficiente"), folder,
                             s("log.txt"));
    EXPECT_EQ(readAll(QDir(folder).filePath(s("log.txt"))),
              s("Estação: CAIXA01 | Msg. Original: Saldo insuficiente\n") + dashes + s("\n"));
}

TEST(TRyLogRegister, AppendsToAnExistingFile)
{
    QTemporaryDir dir;
    TRyLogRegister::WriteLog(s("primeira"), dir.path(), s("log.txt"));
    TRyLogRegister::WriteLog(s("segunda"), dir.path(), s("log.txt"));
    EXPECT_EQ(readAll(dir.filePath(s("log.txt"))),
              s("primeira\n") + dashes + s("\nsegunda\n") + dashes + s("\n"));
}

TEST(TRyLogRegister, FileErrorsAreRaised)
{
    QTemporaryDir dir;
    // The folder is created one level only.
    EXPECT_THROW(TRyLogRegister::WriteLog(s("x"), dir.filePath(s("a/b")), s("log.txt")), Error);
    // The failed call must leave nothing behind, not even the first level of the path.
    EXPECT_FALSE(QDir(dir.filePath(s("a"))).exists());
    // A folder where the file should be.
    QDir(dir.path()).mkdir(s("log.txt"));
    EXPECT_THROW(TRyLogRegister::WriteLog(s("x"), dir.path(), s("log.txt")), Error);
}
