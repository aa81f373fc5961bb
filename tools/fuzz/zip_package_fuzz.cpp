// libFuzzer target: any bytes as a downloaded zip package (the IBPT tables'), unpacked into a
// folder that is emptied after each input. The limits are smaller than the program's so that a
// run stays within the disk it is given. An entry written outside the folder is a fault: after
// each input the folder's parent and the working folder must hold what they held before.

#include "framework/core/ry_zip.h"
#include "tools/fuzz/fuzz_input.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System,
                                  QDir::Name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QString archive = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("pacote.zip"));
    static const QString parent = QFileInfo(archive).absolutePath();
    static const QString folder = parent + QStringLiteral("/pacote");
    static const QStringList parentBefore = entriesOf(parent);
    static const QStringList workingBefore = entriesOf(QDir::currentPath());
    TRyZipLimits limits;
    limits.maxEntryBytes = 16 * 1024 * 1024;
    limits.maxTotalBytes = 64 * 1024 * 1024;
    limits.maxEntries = 1000;
    fuzz::refusalAllowed([&] { (void)TRyZip::Extract(archive, folder, limits); });
    QDir(folder).removeRecursively();
    if (entriesOf(parent) != parentBefore || entriesOf(QDir::currentPath()) != workingBefore) {
        fprintf(stderr, "Uma entrada foi gravada fora da pasta de destino.\n");
        abort();
    }
    return 0;
}
