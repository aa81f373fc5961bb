/*
 * Finds the company's portal address, builds a routine's page address from it, and keeps a log
 * file per day. A database error in the lookup ends as a log entry and an empty address, so
 * callers must handle an empty result.
 */
#include "admin/tarvo_web.h"

#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace tarvo::admin {

QString ObtemUrlTarvoWeb(db::Database &db, int empresa)
{
    try {
        return db
            .scalar(QStringLiteral("SELECT URL_TARVOWEB FROM TCONFIG_WEB WHERE COD_EMP = ?"),
                    {empresa})
            .toString()
            .trimmed();
    } catch (const db::DbError &e) {
        // The break inside the message makes the entry span two lines, with the time on the first
        // only.
        GravaLogTarvoWeb(QStringLiteral("ERRO ao consultar URL para uso TarvoWEB!\nMsg.Original: ") +
                         e.originalMessage());
        return {};
    }
}

QString MontaUrlTarvoWeb(int menu, int item, const QString &base, int usuario, int execucao)
{
    // The arguments fill only the literal, before it is joined to base, so a percent sign in base
    // stays untouched. User 7, menu 3, item 12 and run 45 end in
    // coduser=7;modulo=3;rotina=12;randomid=45.
    return base + QStringLiteral("?Token=coduser=%1;modulo=%2;rotina=%3;randomid=%4")
                      .arg(usuario)
                      .arg(menu)
                      .arg(item)
                      .arg(execucao);
}

int NumeroExecucaoTarvoWeb()
{
    static const int numero = int(QRandomGenerator::global()->bounded(999999));
    return numero;
}

QString ArquivoLogTarvoWeb(const QDate &dia)
{
    return homePath(QStringLiteral("logs_tarvoweb/log") + dia.toString(QStringLiteral("dd-MM-yyyy")) +
                    QStringLiteral(".txt"));
}

void GravaLogTarvoWeb(const QString &texto, const QDateTime &quando)
{
    const QString arquivo = ArquivoLogTarvoWeb(quando.date());
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    f.write((quando.time().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(':') + texto +
             QLatin1Char('\n'))
                .toUtf8());
    f.flush();
}

} // namespace tarvo::admin
