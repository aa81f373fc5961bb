/*
 * Unpacks an archive in two passes over its entries. The first reads only the directory of the
 * archive, checks names, declared sizes and landing paths, and collects the entries; the second
 * creates folders and copies the data in blocks. A refusal in the first pass therefore leaves the
 * disk untouched, while a failure in the second leaves what was already written. Failures are
 * thrown as Error, and the owning pointers release the libzip handles on the way out.
 */
#include "framework/core/ry_zip.h"

#include "framework/core/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace tarvo {

namespace {

using namespace Qt::StringLiterals;

// Turns the bare code that zip_open gives back into text. No archive exists at that point to ask
// for the message, so a temporary error object is built and released here.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Discarding closes the archive without writing changes back, which suits one opened only for
// reading.
struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// What the first pass learned about an entry, so that the second writes to exactly the path that
// was checked.
struct Entry {
    zip_uint64_t index = 0;
    QString name;
    bool folder = false;
    QDateTime modified; // invalid when the archive does not say
    QString target;     // the path it is unpacked to, inside the destination
};

} // namespace

bool TRyZip::IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    // Backslashes count as separators, so "a\..\b" is judged like "a/../b" on every platform.
    QString path = name;
    path.replace(u'\\', u'/');
    // A leading ':' is a Qt resource path, which the file functions take apart from the folder
    // (a package's ":x/" made folders in the program's working folder).
    if (path.startsWith(u'/') || path.startsWith(u':'))
        return false;
    // "C:" and the like: a drive, on any system that reads the package later.
    if (path.size() >= 2 && path.at(1) == u':')
        return false;
    // Only a step that is exactly ".." is refused: "a..b/c" passes, while "a/../b" is refused even
    // though it would end up inside the folder.
    const QStringList steps = path.split(u'/');
    for (const QString &step : steps) {
        if (step == u".."_s)
            return false;
    }
    return true;
}

bool TRyZip::Extract(const QString &archivePath, const QString &folder, const TRyZipLimits &limits)
{
    return Extract(archivePath, folder, false, limits);
}

bool TRyZip::Extract(const QString &archivePath, const QString &folder, bool update,
                     const TRyZipLimits &limits, int *kept)
{
    // Reset before anything can throw, so the caller never sees a count left from an earlier call.
    if (kept)
        *kept = 0;
    int openError = 0;
    const QByteArray encodedPath = QFile::encodeName(archivePath);
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(encodedPath.constData(), ZIP_RDONLY, &openError));
    if (!archive)
        throw Error(u"Não foi possível abrir o arquivo compactado %1: %2"_s.arg(
            QFileInfo(archivePath).fileName(), zipErrorText(openError)));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // A negative count is libzip's failure value; it must be caught before the unsigned conversion
    // in the loop below.
    if (count < 0 || count > limits.maxEntries)
        throw Error(u"O arquivo compactado tem entradas demais (%1)."_s.arg(count));

    // Every name is checked before anything is written, and so is where it lands.
    const QDir destination(folder);
    // The closing slash makes the prefix test compare whole folder names: with "/data/out/" as
    // prefix, "/data/outer/x" does not match.
    const QString inside = QDir::cleanPath(destination.absolutePath()) + u'/';
    QList<Entry> entries;
    qint64 declaredTotal = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw Error(u"Entrada %1 do arquivo compactado ilegível."_s.arg(i));
        const QString name = QString::fromUtf8(st.name);
        if (!IsSafeEntryName(name))
            throw Error(
                u"O arquivo compactado contém um caminho fora da pasta de destino: %1"_s.arg(name));
        if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > limits.maxEntryBytes)
            throw Error(
                u"A entrada %1 do arquivo compactado excede o tamanho permitido."_s.arg(name));
        // An entry that declares no size adds nothing here; the byte counts of the second pass
        // still bound it.
        if (st.valid & ZIP_STAT_SIZE)
            declaredTotal += qint64(st.size);
        if (declaredTotal > limits.maxTotalBytes)
            throw Error(u"O conteúdo do arquivo compactado excede o tamanho permitido."_s);
        QString relative = name;
        relative.replace(u'\\', u'/');
        const QString target = QDir::cleanPath(destination.absoluteFilePath(relative));
        // The slash added to the target lets an entry such as "./", which resolves to the
        // destination itself, pass the test.
        if (!(target + u'/').startsWith(inside))
            throw Error(
                u"O arquivo compactado contém um caminho fora da pasta de destino: %1"_s.arg(name));
        // Zip marks a folder by a trailing separator in its name. That must be read from the
        // original name, since cleanPath has removed it from the target.
        entries.append({i, name, name.endsWith(u'/') || name.endsWith(u'\\'),
                        (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(st.mtime)
                                                    : QDateTime(),
                        target});
    }

    if (!destination.mkpath(u"."_s))
        throw Error(u"Não foi possível criar a pasta %1."_s.arg(folder));

    qint64 total = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const Entry &entry : entries) {
        const QString &target = entry.target;
        if (entry.folder) {
            if (!QDir().mkpath(target))
                throw Error(u"Não foi possível criar a pasta %1."_s.arg(target));
            continue;
        }
        // Archives need not list a folder before its files, or at all, so the parent is created
        // for each file.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw Error(u"Não foi possível criar a pasta de %1."_s.arg(target));
        // Equal times keep the present file, and an entry without a time is always unpacked. Files
        // written here get no time from the archive: they carry the moment of unpacking, and a
        // later update compares against that.
        if (update && entry.modified.isValid()) {
            const QFileInfo present(target);
            if (present.exists() && entry.modified <= present.lastModified()) {
                if (kept)
                    ++*kept;
                continue;
            }
        }

        // Declared inside the loop so that each entry is closed before the next one opens, and
        // before the archive itself is discarded.
        std::unique_ptr<zip_file_t, ZipFileCloser> in(
            zip_fopen_index(archive.get(), entry.index, 0));
        if (!in)
            throw Error(u"Não foi possível ler a entrada %1 do arquivo compactado: %2"_s.arg(
                entry.name, QString::fromLocal8Bit(zip_strerror(archive.get()))));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(u"Não foi possível gravar %1: %2"_s.arg(target, out.errorString()));
        qint64 written = 0;
        for (;;) {
            const zip_int64_t read =
                zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0)
                throw Error(u"Não foi possível ler a entrada %1 do arquivo compactado: %2"_s.arg(
                    entry.name, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (read == 0)
                break;
            written += read;
            total += read;
            // Both limits are tested before the block is written, so a file never grows past its
            // limit; a size exactly at the limit is accepted.
            if (written > limits.maxEntryBytes)
                throw Error(u"A entrada %1 do arquivo compactado excede o tamanho permitido."_s.arg(
                    entry.name));
            if (total > limits.maxTotalBytes)
                throw Error(u"O conteúdo do arquivo compactado excede o tamanho permitido."_s);
            if (out.write(buffer.constData(), read) != read)
                throw Error(u"Não foi possível gravar %1: %2"_s.arg(target, out.errorString()));
        }
        // QFile buffers writes, so a full disk may show only here; the destructor would close the
        // file without reporting it.
        if (!out.flush())
            throw Error(u"Não foi possível gravar %1: %2"_s.arg(target, out.errorString()));
    }
    return true;
}

} // namespace tarvo
