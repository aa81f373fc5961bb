/*
 * Copies embedded resources to disk, either to a named file or into a folder, where archives are
 * unpacked and an existing file is compared by MD5 before it is replaced. ExtractToFolder builds
 * on the other methods and turns the Error that FileMD5 throws into a false result.
 */
#include "framework/core/ry_resources.h"

#include "framework/core/errors.h"
#include "framework/core/ry_zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo {

QString TRyResources::ResourcePath(const QString &name)
{
    return QStringLiteral(":/recursos/") + name;
}

bool TRyResources::ExtractResource(const QString &name, const QString &file)
{
    QFile resource(ResourcePath(name));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = resource.readAll();
    // A partly written file is removed, so a failed write does not leave a truncated one behind.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.close();
        out.remove();
        return false;
    }
    return QFileInfo::exists(file);
}

bool TRyResources::ExtractToFolder(const QString &name, const QString &folder, const QString &file)
{
    const QDir dir(folder);
    const QString target = dir.filePath(file.trimmed());
    const QString temporary = dir.filePath(QStringLiteral("temp_") + file.trimmed());
    // Asked before anything is created, so an unknown resource leaves the disk untouched.
    if (!QFile::exists(ResourcePath(name)))
        return false;
    if (file.trimmed().endsWith(QLatin1String(".zip"))) {
        if (!ForceFolders(folder) || !ExtractResource(name, temporary))
            return false;
        try {
            if (!TRyZip::Extract(temporary, folder, true))
                return false;
        } catch (const Error &) {
            QFile::remove(temporary);
            return false;
        }
        return QFile::remove(temporary);
    }
    if (QFile::exists(target)) {
        if (!ExtractResource(name, temporary))
            return false;
        try {
            // Equal digests end the condition at once and the target is not touched. Only when
            // they differ is it removed and written anew.
            if (FileMD5(target) != FileMD5(temporary) &&
                (!QFile::remove(target) || !ExtractResource(name, target))) {
                QFile::remove(temporary);
                return false;
            }
        } catch (const Error &) {
            QFile::remove(temporary);
            return false;
        }
        return QFile::remove(temporary);
    }
    // With no earlier file there is nothing to compare, so no temporary copy is made.
    return ForceFolders(folder) && ExtractResource(name, target);
}

QString TRyResources::FileMD5(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file));
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&f))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file));
    return QString::fromLatin1(md5.result().toHex().toUpper());
}

bool TRyResources::ForceFolders(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so repeated calls are harmless.
    return QDir().mkpath(QDir::fromNativeSeparators(folder)) && QFileInfo(folder).isDir();
}

} // namespace tarvo
