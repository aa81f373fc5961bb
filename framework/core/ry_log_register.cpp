/*
 * Opens, appends to and closes the log file within each call, so no handle stays open between
 * entries; a failed open or write becomes an Error naming the file and Qt's reason.
 */
#include "framework/core/ry_log_register.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>

namespace tarvo {

namespace {

[[noreturn]] void failWriting(const QFile &file)
{
    throw Error(QStringLiteral("Não foi possível gravar o arquivo de log \"%1\": %2")
                    .arg(file.fileName(), file.errorString()));
}

} // namespace

void TRyLogRegister::WriteLog(const QString &text, const QString &folder, const QString &fileName)
{
    if (!QDir(folder).exists())
        QDir().mkdir(folder); // a missing parent makes the open below fail, and that is reported
    QFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        failWriting(file);
    const QByteArray entry = text.toUtf8() + '\n' + QByteArray(86, '-') + '\n';
    // The write may only reach QFile's buffer, so a full disk can first show at the flush.
    if (file.write(entry) != entry.size() || !file.flush())
        failWriting(file);
    file.close();
}

} // namespace tarvo
