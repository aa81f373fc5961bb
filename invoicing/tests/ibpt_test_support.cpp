#include "ibpt_test_support.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <zip.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace tarvo::invoicing::testing {

void MakeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open");
    for (const auto &entry : entries) {
        // The buffers stay alive until zip_close, which reads them.
        zip_source_t *source = zip_source_buffer(archive, entry.second.constData(),
                                                 zip_uint64_t(entry.second.size()), 0);
        if (!source || zip_file_add(archive, entry.first.toUtf8().constData(), source,
                                    ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close");
    }
}

QByteArray ZipBytes(const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pacote.zip"));
    MakeZip(path, entries);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("zip read");
    return file.readAll();
}

PackageServer::PackageServer()
{
    start();
    for (int i = 0; i < 1000 && port_ == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

PackageServer::~PackageServer()
{
    stop_ = true;
    wait();
}

QString PackageServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/tabelas/IBPTax.zip").arg(port_);
}

void PackageServer::script(int status, const QByteArray &body)
{
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = body;
}

void PackageServer::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return;
    port_ = server.serverPort();
    while (!stop_) {
        if (!server.waitForNewConnection(50))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray request;
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(2000))
            request += socket->readAll();
        int status;
        QByteArray body;
        {
            std::lock_guard lock(mutex_);
            status = status_;
            body = body_;
        }
        ++requests_;
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) +
                                 (status == 200 ? " OK" : " Error") +
                                 "\r\nContent-Type: application/zip\r\nConnection: close\r\n"
                                 "Content-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(reply);
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
    }
}

} // namespace tarvo::invoicing::testing
