#include "framework/db/transaction_file.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace tarvo::db {

namespace {

QString nomeTemporario(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    const QString marca =
        QString::number(QRandomGenerator::global()->generate64(), 16).right(8);
    return info.dir().filePath(u'.' + info.fileName() + u'.' + marca + QStringLiteral(".tmp"));
}

} // namespace

QString arquivoDaTransacao(Database &db, const QString &finalPath)
{
    const QString temp = nomeTemporario(finalPath);
    db.whenTransactionEnds([temp, finalPath](bool committed) {
        if (!committed) {
            QFile::remove(temp);
            return;
        }
        // A writer that wrote nothing leaves nothing to show.
        if (!QFileInfo::exists(temp))
            return;
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                                std::filesystem::path(finalPath.toStdU16String()), ec);
        if (ec)
            throw Error(QStringLiteral("ERRO ao gravar o arquivo %1 (mantido como %2): %3")
                            .arg(finalPath, temp, QString::fromLocal8Bit(ec.message())));
    });
    return temp;
}

void gravaArquivoDaTransacao(Database &db, const QString &finalPath, const QByteArray &content)
{
    const QString temp = arquivoDaTransacao(db, finalPath);
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size() ||
        !f.flush())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1: %2").arg(finalPath, f.errorString()));
}

} // namespace tarvo::db
