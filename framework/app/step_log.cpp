/*
 * Puts small text logs on disk through one writer, so that a log either appears complete or the
 * call throws Error. Step traces and failure files pass through writeLines, which makes the whole
 * folder path and puts the asterisks on top. Run logs go straight to writeFile after a stricter
 * folder check, and their caller supplies any heading lines. No state is kept between calls, so
 * the file name alone decides whether a log is new or replaces another.
 */
#include "framework/app/step_log.h"

#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::app {

namespace {

const QByteArray asterisks(108, '*');

// The last line gets its line feed too: {"a", "b"} gives "a\nb\n", and an empty list gives no
// bytes at all.
QByteArray textoLinhas(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

// Written whole under a temporary name: a reader never finds half a log.
QString writeFile(const QString &folder, const QString &fileName, const QByteArray &text)
{
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    // The three steps run left to right and stop at the first failure; a short write counts as
    // one. Without commit() QSaveFile drops its temporary file when destroyed, so an earlier log
    // of that name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de log \"%1\": %2")
                        .arg(path, file.errorString()));
    return path;
}

QString folderError(const QString &folder)
{
    return QStringLiteral("Não foi possível criar a pasta de log \"%1\".").arg(folder);
}

// Creates (or overwrites) the file: the asterisks, then one line per item.
QString writeLines(const QString &folder, const QString &fileName, const QStringList &lines)
{
    // mkpath also makes missing parents and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw Error(folderError(folder));
    return writeFile(folder, fileName, asterisks + '\n' + textoLinhas(lines));
}

void showWarning(const QString &text)
{
    MessageRequest request;
    request.caption = QStringLiteral("Aviso do Sistema");
    request.icon = MessageIcon::Error;
    request.text = text;
    request.buttons = {MessageButton::Ok};
    messagePresenter().present(request);
}

} // namespace

void GravaLogDesempenho(const QString &routine, const QString &user, const QString &step)
{
    const QString computer = NomeComputador();
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yy_HH_mm_ss_zzz"));
    // The step is part of the file name as well as the text, so it must be usable in a file name.
    // The milliseconds in the stamp keep quick successive steps apart.
    writeLines(
        homePath(QStringLiteral("Logs_Desempenho")),
        QStringLiteral("Log_%1_%2_%3.txt").arg(computer, stamp, step),
        {QStringLiteral("*** USUÁRIO   : ") + user, QStringLiteral("*** ESTAÇÃO   : ") + computer,
         QStringLiteral("*** ROTINA    : ") + routine, QStringLiteral("*** DETALHES  : ") + step});
}

QString LogDesempenhoAtivo(const QString &routine, db::Database &db)
{
    const QVariant active = db.scalar(QStringLiteral("SELECT COALESCE(ATIVO, 'N') AS ATIVO"
                                                     " FROM TDESEMPENHO"
                                                     " WHERE ROTINA = ? AND ATIVO = 'S'"),
                                      {routine});
    // The query selects just rows with 'S', so a routine with 'N', with NULL or without a row has
    // no value here and gives "N".
    return active.toString() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

QString GravaLogFalha(const QString &folder, const QString &key, const QStringList &lines)
{
    // The stamp stops at the second: two failures with one key within the same second share a
    // name, and the later replaces the earlier.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yy_HH_mm_ss"));
    return writeLines(homePath(folder), QStringLiteral("Log_%1_%2.txt").arg(key, stamp), lines);
}

QString GravaLogExecucao(const QString &pasta, const QString &prefixo, const QStringList &linhas,
                         const QDateTime &quando)
{
    const QDateTime stamp = quando.isValid() ? quando : QDateTime::currentDateTime();
    const QFileInfo folder(pasta);
    // One level only, as the logs always were: a missing parent is a wrong setting.
    if (!folder.isDir() && !QDir().mkdir(folder.absoluteFilePath()))
        throw Error(folderError(pasta));
    return writeFile(pasta,
                     prefixo + stamp.toString(QStringLiteral("dd_MM_yy_HH_mm_ss")) +
                         QStringLiteral(".txt"),
                     textoLinhas(linhas));
}

QString LinhaAsteriscosLog()
{
    return QString::fromLatin1(asterisks);
}

QString LinhaVersaoLog()
{
    return QStringLiteral("VERSÃO VEDAROZUDU         : ") + VersaoExecutavel();
}

void MostraFalhaGravada(const QString &message, const QString &closing)
{
    showWarning(message);
    showWarning(closing);
}

void GravaLogCodeBar(const QString &message, const QString &batch, const QString &user)
{
    GravaLogFalha(QStringLiteral("Logs_CodeBar"), batch,
                  {QStringLiteral("*** USUÁRIO   : ") + user,
                   QStringLiteral("*** LOTE      : ") + batch,
                   QStringLiteral("*** MENSAGEM  : ") + message});
    MostraFalhaGravada(message, QStringLiteral("Sua ação não foi executada. Tente novamente ... !\r"
                                               "O lote não foi finalizado!\r"
                                               "Um arquivo com a mensagem foi salvo no disco!"));
}

} // namespace tarvo::app
