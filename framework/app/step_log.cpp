#include "framework/app/step_log.h"

#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace tarvo::app {

namespace {

const QByteArray asterisks(108, '*');

// Creates (or overwrites) the file with one line per item.
void writeLines(const QString &folder, const QString &fileName, const QStringList &lines)
{
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta de log \"%1\".").arg(folder));
    QFile file(QDir(folder).filePath(fileName));
    QByteArray text = asterisks + '\n';
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de log \"%1\": %2")
                        .arg(file.fileName(), file.errorString()));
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
    return active.toString() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

QString GravaLogFalha(const QString &folder, const QString &key, const QStringList &lines)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yy_HH_mm_ss"));
    const QString name = QStringLiteral("Log_%1_%2.txt").arg(key, stamp);
    writeLines(homePath(folder), name, lines);
    return QDir(homePath(folder)).filePath(name);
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
