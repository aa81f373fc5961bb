#include "framework/testing/restarting_postgres_proxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QtEndian>

namespace tarvo::testing {

namespace {

constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssEncryptionRequest = 80877104;

// The server's refusal of a session while it shuts down, in the protocol's ErrorResponse.
QByteArray shuttingDownResponse()
{
    QByteArray fields;
    for (const char *field : {"SFATAL", "VFATAL", "C57P03", "Mthe database system is shutting down"})
        fields.append(field).append('\0');
    fields.append('\0');
    QByteArray message(1, 'E');
    quint32 length = qToBigEndian(quint32(fields.size() + 4));
    message.append(reinterpret_cast<const char *>(&length), 4);
    return message + fields;
}

} // namespace

class RestartingPostgresProxy::Listener final : public QTcpServer {
public:
    Listener(QString host, quint16 port) : host_(std::move(host)), port_(port) {}

    void setDown(bool down)
    {
        down_ = down;
        if (!down)
            return;
        for (const QPointer<QTcpSocket> &client : clients_) {
            if (client)
                client->abort();
        }
        clients_.clear();
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        if (down_)
            refuse(client);
        else
            passThrough(client);
    }

private:
    // Answers the requests for encryption "no" and the startup packet with the refusal.
    void refuse(QTcpSocket *client)
    {
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        QObject::connect(client, &QTcpSocket::readyRead, client, [client] {
            QByteArray pending = client->property("pending").toByteArray() + client->readAll();
            while (pending.size() >= 8) {
                const quint32 length = qFromBigEndian<quint32>(pending.constData());
                if (quint32(pending.size()) < length)
                    break;
                const quint32 code = qFromBigEndian<quint32>(pending.constData() + 4);
                pending.remove(0, qsizetype(length));
                if (length == 8 && (code == kSslRequest || code == kGssEncryptionRequest)) {
                    client->write("N");
                    continue;
                }
                client->write(shuttingDownResponse());
                client->flush();
                client->disconnectFromHost();
                return;
            }
            client->setProperty("pending", pending);
        });
    }

    void passThrough(QTcpSocket *client)
    {
        auto *server = new QTcpSocket(client);
        clients_.append(client);
        const auto close = [client] {
            client->abort();
            client->deleteLater();
        };
        QObject::connect(client, &QTcpSocket::disconnected, client, close);
        QObject::connect(server, &QTcpSocket::disconnected, client, close);
        QObject::connect(client, &QTcpSocket::readyRead, server, [client, server] {
            if (server->state() == QAbstractSocket::ConnectedState)
                server->write(client->readAll());
        });
        QObject::connect(server, &QTcpSocket::connected, client, [client, server] {
            server->write(client->readAll());
        });
        QObject::connect(server, &QTcpSocket::readyRead, client,
                         [client, server] { client->write(server->readAll()); });
        server->connectToHost(host_, port_);
    }

    QString host_;
    quint16 port_;
    bool down_ = false;
    QList<QPointer<QTcpSocket>> clients_;
};

RestartingPostgresProxy::RestartingPostgresProxy(const QString &serverHost, quint16 serverPort)
{
    thread_.start(
        [this, serverHost, serverPort] {
            listener_ = new Listener(serverHost, serverPort);
            return listener_;
        },
        "restarting PostgreSQL proxy");
}

RestartingPostgresProxy::~RestartingPostgresProxy() = default;

void RestartingPostgresProxy::shutDown()
{
    setDown(true);
}

void RestartingPostgresProxy::startUp()
{
    setDown(false);
}

void RestartingPostgresProxy::setDown(bool down)
{
    QMetaObject::invokeMethod(
        listener_, [this, down] { listener_->setDown(down); }, Qt::BlockingQueuedConnection);
}

} // namespace tarvo::testing
