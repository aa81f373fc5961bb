/*
 * Delivers ready-made print bytes by one of three routes chosen by the destination's kind, each
 * route turning its own failures into an Error with a text for the user. forPath only sorts a
 * configured path into device or file; a queue is named explicitly. The print overload reduces to
 * the byte overload, so both meet the same checks.
 */
#include "framework/report/raw_print.h"

#include "framework/core/errors.h"
#include "framework/report/text_print.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

namespace tarvo::report {

namespace {

constexpr int kQueueTimeoutMs = 60000;

void writeFile(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit() renames over the target, so a failed or
    // short write leaves an earlier print at that path intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar a impressão em \"%1\": %2")
                        .arg(path, file.errorString()));
}

// A device is written in place: no temporary name, no truncation of what is not a file.
void writeDevice(const QByteArray &bytes, const QString &path)
{
    QFile device(path);
    // Unbuffered makes write() itself report a device error; buffered, the full count could come
    // back and the failure surface only at close, which is not checked.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("Não foi possível abrir a impressora \"%1\": %2")
                        .arg(path, device.errorString()));
    if (device.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível enviar a impressão para \"%1\": %2")
                        .arg(path, device.errorString()));
    device.close();
}

void sendToQueue(const QByteArray &bytes, const QString &queue)
{
    // Only plain names reach lp; a leading "-" would read as an option.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_.][A-Za-z0-9_.-]*$"));
    if (!validName.match(queue).hasMatch())
        throw Error(QStringLiteral("Nome de fila de impressão inválido: \"%1\".").arg(queue));
    auto failed = [&queue](const QString &why) {
        return Error(QStringLiteral("Não foi possível enviar a impressão para a fila \"%1\": %2")
                         .arg(queue, why));
    };
    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")});
    lp.start();
    if (!lp.waitForStarted())
        throw failed(
            QStringLiteral("o comando lp não pôde ser executado (%1).").arg(lp.errorString()));
    lp.write(bytes);
    // With no file argument lp reads standard input until it ends, so without this close it would
    // wait until the timeout.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(kQueueTimeoutMs)) {
        lp.kill();
        lp.waitForFinished();
        throw failed(QStringLiteral("o comando lp não respondeu."));
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // lp's own message is preferred; the exit code stands in only when it printed nothing.
        QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = QStringLiteral("o comando lp terminou com o código %1.").arg(lp.exitCode());
        throw failed(why);
    }
}

} // namespace

RawDestination RawDestination::forPath(const QString &path)
{
    const QString p = path.trimmed();
    // "/dev/usb/lp0" and "lpt1" become devices, "saida.prn" a file.
    return p.startsWith(QLatin1String("/dev/")) || p.startsWith(QLatin1String("LPT"), Qt::CaseInsensitive)
               ? device(p)
               : file(p);
}

void sendRaw(const QByteArray &bytes, const RawDestination &destination)
{
    if (destination.target.isEmpty())
        throw Error(QStringLiteral("Informe o destino da impressão."));
    switch (destination.kind) {
    case RawDestination::Kind::File:
        writeFile(bytes, destination.target);
        return;
    case RawDestination::Kind::Device:
        writeDevice(bytes, destination.target);
        return;
    case RawDestination::Kind::Queue:
        sendToQueue(bytes, destination.target);
        return;
    }
}

void sendRaw(const TextPrint &print, const RawDestination &destination)
{
    sendRaw(print.bytes(), destination);
}

} // namespace tarvo::report
