// libFuzzer target: any bytes as a workbook file, read by the workbook reader. A refusal
// (tarvo::Error) is the expected end of a bad file; anything else is a fault.

#include "framework/core/errors.h"
#include "framework/core/workbook_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The .xls helper is found beside the program; the application gives that folder.
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = folder->filePath(QStringLiteral("entrada"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        (void)tarvo::LePastaDeTrabalho(file);
    } catch (const tarvo::Error &) {
    }
    return 0;
}
