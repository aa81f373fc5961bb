// libFuzzer target: any bytes as a downloaded zip package (the IBPT tables'), unpacked into a
// folder that is emptied after each input. The limits are smaller than the program's so that a
// run stays within the disk it is given.

#include "framework/core/ry_zip.h"
#include "tools/fuzz/fuzz_input.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QString archive = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("pacote.zip"));
    static const QString folder = QFileInfo(archive).absolutePath() + QStringLiteral("/pacote");
    TRyZipLimits limits;
    limits.maxEntryBytes = 16 * 1024 * 1024;
    limits.maxTotalBytes = 64 * 1024 * 1024;
    limits.maxEntries = 1000;
    fuzz::refusalAllowed([&] { (void)TRyZip::Extract(archive, folder, limits); });
    QDir(folder).removeRecursively();
    return 0;
}
