#pragma once

// Unpacks a zip archive into a folder, in the process (libzip). Every entry must stay inside
// the folder: a package with an absolute path, a drive, or a ".." step is refused whole, before
// anything is written. Sizes are bounded per entry and in total, counted on the bytes actually
// unpacked, so a forged header cannot fill the disk.

#include <QString>

namespace tarvo {

struct TRyZipLimits {
    qint64 maxEntryBytes = qint64(512) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;
    int maxEntries = 10000;
};

class TRyZip {
public:
    TRyZip() = delete;

    // Unpacks the archive into the folder (created when missing), overwriting files of the same
    // name, keeping the entries' relative folders. Returns true when every entry was unpacked.
    // Throws tarvo::Error, with the reason, when the archive cannot be read, an entry is refused
    // or a limit is passed; files already written then stay (the caller owns the folder).
    static bool Extract(const QString &archive, const QString &folder,
                        const TRyZipLimits &limits = TRyZipLimits());
    // The same; with `update`, an entry not more recent than the file of its name already in
    // the folder is left as it is (counted in `kept` when given).
    static bool Extract(const QString &archive, const QString &folder, bool update,
                        const TRyZipLimits &limits = TRyZipLimits(), int *kept = nullptr);

    // Whether an entry name stays inside the destination folder.
    static bool IsSafeEntryName(const QString &name);
};

} // namespace tarvo
