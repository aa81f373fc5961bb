/*
 * Checks that raw bytes reach a file, a device or a print queue unchanged, and that failures come
 * back as a tarvo::Error with a usable message. File and device cases write inside a temporary
 * folder and read the result back. Queue cases put a shell script named lp at the front of PATH,
 * so the code under test runs it as if it were the system command. PATH belongs to the whole
 * process, so a FakeLp must be alive before the queue is used and must be destroyed before other
 * tests look for the real command.
 */
#include "framework/report/raw_print.h"

#include "framework/core/errors.h"
#include "framework/report/text_print.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo::report;

namespace {

TextPrint smallPrint()
{
    TextPrint t;
    t.setPrologue(escp::reset);
    t.line(u"Pedido 1234 - Açúcar"_s);
    return t;
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty one, so callers can
    // also use this to see that nothing was written.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for lp, first on PATH while it lives: records its arguments and what it read,
// and fails for the queue named "quebrada" as lp does for an unknown destination.
class FakeLp {
public:
    FakeLp() : oldPath_(qgetenv("PATH"))
    {
        const QString script = dir_.filePath(u"lp"_s);
        QFile f(script);
        // The command is called as "-d NAME -o raw", so $2 is the queue name. The script writes
        // one argument per line to args and its whole input to data, both next to itself, where
        // args() and data() look for them.
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\n"
                    "if [ \"$2\" = quebrada ]; then\n"
                    "  echo 'lp: The printer or class does not exist.' >&2; exit 1\n"
                    "fi\n"
                    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                    "cat > \"$(dirname \"$0\")/data\"\n");
        f.close();
        // Without the execute bit the PATH search would pass over this script and could run a real
        // lp.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder because the script itself needs dirname and
        // cat.
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
    }
    // This body runs before dir_ is destroyed, so PATH stops naming the folder before the folder
    // is removed.
    ~FakeLp() { qputenv("PATH", oldPath_); }

    QByteArray args() const { return readAll(dir_.filePath(u"args"_s)); }
    QByteArray data() const { return readAll(dir_.filePath(u"data"_s)); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace

TEST(ReportRawPrint, FileAndDeviceGetTheExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TextPrint print = smallPrint();
    sendRaw(print, RawDestination::file(dir.filePath(u"pedido.prn"_s)));
    EXPECT_EQ(readAll(dir.filePath(u"pedido.prn"_s)), print.bytes());

    // A device path is written in place, as an existing file stands for one here.
    const QString device = dir.filePath(u"lp0"_s);
    QFile existing(device);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    sendRaw(print, RawDestination::device(device));
    EXPECT_EQ(readAll(device), print.bytes());
}

TEST(ReportRawPrint, MissingDeviceOrFolderGivesAClearError)
{
    QTemporaryDir dir;
    for (const RawDestination &d : {RawDestination::device(dir.filePath(u"nao/existe/lp0"_s)),
                                    RawDestination::file(dir.filePath(u"nao/existe/x.prn"_s))}) {
        try {
            sendRaw(QByteArray("x"), d);
            // A non-fatal failure lets the loop go on to the second destination.
            ADD_FAILURE() << "no error for " << d.target.toStdString();
        } catch (const tarvo::Error &e) {
            EXPECT_TRUE(e.message().contains(d.target)) << e.what();
        }
    }
}

TEST(ReportRawPrint, QueueGoesThroughLpRawWithTheBytesOnItsInput)
{
    FakeLp lp;
    const TextPrint print = smallPrint();
    sendRaw(print, RawDestination::queue(u"Epson_LX-300.1"_s));
    EXPECT_EQ(lp.args(), QByteArray("-d\nEpson_LX-300.1\n-o\nraw\n"));
    EXPECT_EQ(lp.data(), print.bytes());
}

TEST(ReportRawPrint, LpFailureCarriesItsMessage)
{
    FakeLp lp;
    try {
        sendRaw(QByteArray("x"), RawDestination::queue(u"quebrada"_s));
        FAIL() << "no error";
    } catch (const tarvo::Error &e) {
        // The script's echo ends with a line break that is absent here, so the error text must be
        // trimmed before it is appended.
        EXPECT_EQ(e.message(), u"Não foi possível enviar a impressão para a fila \"quebrada\": "
                               "lp: The printer or class does not exist."_s);
    }
}

TEST(ReportRawPrint, QueueNamesThatCouldBeOptionsOrShellAreRefused)
{
    FakeLp lp;
    for (const QString &name :
         {u"-h"_s, u"fila; rm -rf /"_s, u"fila$(x)"_s, u"fila nova"_s, u"fila/1"_s}) {
        try {
            sendRaw(QByteArray("x"), RawDestination::queue(name));
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const tarvo::Error &e) {
            EXPECT_EQ(e.message(), u"Nome de fila de impressão inválido: \"%1\"."_s.arg(name));
        }
    }
    // Had any of the five names got through, the script would have stored the "x" here.
    EXPECT_TRUE(lp.data().isEmpty());
}
