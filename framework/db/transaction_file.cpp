/*
 * Makes file changes follow the outcome of a database transaction. The functions register hooks
 * through Database::whenTransactionEnds, which throws when no transaction is open; the hooks run
 * after the COMMIT with true, or with false when the work is undone. The hooks capture their paths
 * by value because they outlive the call that registered them.
 */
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

// The name stays in the final file's folder, so the later rename does not cross file systems.
// "/rem/A.REM" becomes something like "/rem/.A.REM.1f2e3d4c.tmp"; the random part keeps two
// writers of the same file apart.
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
        // Replaces an existing target, which QFile::rename refuses to do. The error_code form
        // matters too: endTransaction catches Error, so a filesystem_error thrown here would skip
        // the remaining hooks.
        std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                                std::filesystem::path(finalPath.toStdU16String()), ec);
        if (ec)
            throw Error(QStringLiteral("ERRO ao gravar o arquivo %1 (mantido como %2): %3")
                            .arg(finalPath, temp, QString::fromLocal8Bit(ec.message())));
    });
    return temp;
}

QString pastaDaTransacao(Database &db, const QString &finalDir)
{
    const QDir destino(finalDir);
    // "pasta" only lends its name to the folder, which becomes ".pasta.<hex>.tmp" inside finalDir.
    const QString temp = nomeTemporario(destino.filePath(QStringLiteral("pasta")));
    if (!destino.mkpath(temp))
        throw Error(QStringLiteral("ERRO ao criar a pasta %1.").arg(temp));
    db.whenTransactionEnds([temp, finalDir](bool committed) {
        QDir pasta(temp);
        QStringList falhas;
        if (committed) {
            for (const QString &nome : pasta.entryList(QDir::Files | QDir::Hidden)) {
                std::error_code ec;
                std::filesystem::rename(
                    std::filesystem::path(pasta.filePath(nome).toStdU16String()),
                    std::filesystem::path(QDir(finalDir).filePath(nome).toStdU16String()), ec);
                // A failure is noted and the loop goes on, so one blocked file does not hold back
                // the others.
                if (ec)
                    falhas << nome;
            }
        }
        // Thrown before the removal below, which would delete the files that could not be moved.
        // After a rollback the list is empty and the folder goes with its contents.
        if (!falhas.isEmpty())
            throw Error(QStringLiteral("ERRO ao gravar o arquivo %1 (mantido em %2).")
                            .arg(QDir(finalDir).filePath(falhas.join(QStringLiteral(", "))), temp));
        pasta.removeRecursively();
    });
    return temp;
}

void renomeiaArquivoNaTransacao(Database &db, const QString &atual, const QString &novo)
{
    db.whenTransactionEnds([atual, novo](bool committed) {
        if (!committed || atual == novo)
            return;
        // One atomic rename that replaces the old name: removing it first could delete what
        // another workstation capturing the same file has just renamed.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(atual.toStdU16String()),
                                std::filesystem::path(novo.toStdU16String()), ec);
        // Gone already: another workstation committed the same capture and renamed it.
        if (ec && QFileInfo::exists(atual))
            throw Error(QStringLiteral("ERRO ao renomear o arquivo %1 para %2.").arg(atual, novo));
    });
}

void gravaArquivoDaTransacao(Database &db, const QString &finalPath, const QByteArray &content)
{
    // Registered before the first byte is written, so a rollback after a failed write also deletes
    // the partial file.
    const QString temp = arquivoDaTransacao(db, finalPath);
    QFile f(temp);
    // write() may only fill QFile's buffer; flush() brings a full disk to light here, while the
    // transaction can still be rolled back.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size() ||
        !f.flush())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1: %2").arg(finalPath, f.errorString()));
}

} // namespace tarvo::db
