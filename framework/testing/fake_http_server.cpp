#include "framework/testing/fake_http_server.h"

#include "framework/testing/loopback_server_thread.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

namespace tarvo::testing {

struct FakeHttpServer::State {
    FakeHttpAnswer answer;
    QList<QByteArray> inTurn;
    LoopbackServerThread server;

    mutable QMutex mutex; // guards the answer and what was received
    QStringList targets;
    QByteArray lastBody;
    QList<QByteArray> bodies;
    int requests = 0;
    QList<int> statuses;
    QList<QByteArray> userAgents;
};

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// What one connection has received so far; a child of its socket.
class Exchange : public QObject {
public:
    explicit Exchange(QObject *socket) : QObject(socket) {}
    QByteArray received;
};

class Listener : public QTcpServer {
public:
    explicit Listener(FakeHttpServer::State *state) : state_(state) {}

    ~Listener() override
    {
        for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto *exchange = new Exchange(socket);
        connect(socket, &QTcpSocket::readyRead, exchange, [this, socket, exchange] {
            QByteArray &received = exchange->received;
            received.append(socket->readAll());
            const qsizetype headerEnd = received.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            // A request with a body is answered once the whole body has arrived.
            const QByteArray header = received.left(headerEnd).toLower();
            qsizetype length = 0;
            if (const qsizetype at = header.indexOf("content-length:"); at >= 0) {
                const qsizetype end = header.indexOf('\r', at);
                length = header.mid(at + 15, end < 0 ? -1 : end - at - 15).trimmed().toLongLong();
            }
            if (received.size() < headerEnd + 4 + length)
                return;
            const QList<QByteArray> requestLine =
                received.left(received.indexOf("\r\n")).split(' ');
            FakeHttpAnswer answer;
            {
                QMutexLocker lock(&state_->mutex);
                state_->targets << QString::fromLatin1(requestLine.value(1));
                state_->lastBody = received.mid(headerEnd + 4, length);
                state_->bodies << state_->lastBody;
                ++state_->requests;
                answer = state_->answer;
                if (!state_->inTurn.isEmpty()) {
                    answer.status = 200;
                    answer.body = state_->inTurn.takeFirst();
                }
                if (!state_->statuses.isEmpty())
                    answer.status = state_->statuses.takeFirst();
                QByteArray agent;
                if (const qsizetype at = header.indexOf("\r\nuser-agent:"); at >= 0) {
                    const qsizetype end = header.indexOf('\r', at + 2);
                    // The header's own letters, not the lowered copy.
                    agent = received.mid(at + 13, end < 0 ? -1 : end - at - 13).trimmed();
                }
                state_->userAgents << agent;
            }
            received.clear();
            if (answer.silent)
                return;
            socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                          reasonOf(answer.status) + "\r\nContent-Type: " + answer.contentType +
                          "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + answer.body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    FakeHttpServer::State *state_;
};

} // namespace

FakeHttpServer::FakeHttpServer(FakeHttpAnswer answer) : state_(std::make_shared<State>())
{
    state_->answer = std::move(answer);
    State *state = state_.get();
    state->server.start([state] { return new Listener(state); }, "fake HTTP server");
}

FakeHttpServer::~FakeHttpServer()
{
    state_->server.stop();
}

quint16 FakeHttpServer::port() const
{
    return state_->server.port();
}

QString FakeHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(state_->server.port());
}

QStringList FakeHttpServer::targets() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->targets;
}

void FakeHttpServer::script(int status, const QByteArray &body)
{
    QMutexLocker lock(&state_->mutex);
    state_->answer.status = status;
    state_->answer.body = body;
}

void FakeHttpServer::scriptInTurn(const QList<QByteArray> &bodies)
{
    QMutexLocker lock(&state_->mutex);
    state_->inTurn = bodies;
}

QList<QByteArray> FakeHttpServer::requestBodies() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->bodies;
}

QByteArray FakeHttpServer::lastRequest() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->lastBody;
}

int FakeHttpServer::requests() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->requests;
}

void FakeHttpServer::scriptStatuses(const QList<int> &statuses)
{
    QMutexLocker lock(&state_->mutex);
    state_->statuses = statuses;
}

QList<QByteArray> FakeHttpServer::userAgents() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->userAgents;
}

} // namespace tarvo::testing
