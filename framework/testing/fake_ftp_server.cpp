#include "framework/testing/fake_ftp_server.h"

#include "framework/testing/loopback_server_thread.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace tarvo::testing {

struct FakeFtpServer::State {
    QString user;
    QString password;
    LoopbackServerThread server;

    mutable QMutex mutex;
    QMap<QString, QByteArray> files;
    QStringList commands;
    std::function<void(const QString &)> stored;
};

namespace {

QString joined(const QString &dir, const QString &name)
{
    QStringList parts = name.startsWith(QLatin1Char('/'))
                            ? QStringList()
                            : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(QLatin1Char('/'));
}

// One control connection; a child of its socket.
class Session : public QObject {
public:
    Session(QTcpSocket *socket, FakeFtpServer::State *state)
        : QObject(socket), socket_(socket), state_(state)
    {
        reply("220 fake FTP ready");
        QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { readLines(); });
    }

private:
    enum class Transfer { None, Store, Retrieve, List };

    void reply(const QByteArray &line) { socket_->write(line + "\r\n"); }

    void readLines()
    {
        while (socket_->canReadLine()) {
            QByteArray line = socket_->readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            const qsizetype space = line.indexOf(' ');
            const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
            const QString arg = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
            {
                QMutexLocker lock(&state_->mutex);
                state_->commands.append(verb == "PASS" ? QStringLiteral("PASS ***")
                                                       : QString::fromUtf8(line));
            }
            command(verb, arg);
        }
    }

    bool loggedIn()
    {
        if (!loggedIn_)
            reply("530 Not logged in");
        return loggedIn_;
    }

    void command(const QByteArray &verb, const QString &arg)
    {
        if (verb == "USER") {
            user_ = arg;
            reply("331 Password required");
        } else if (verb == "PASS") {
            loggedIn_ = user_ == state_->user && arg == state_->password;
            reply(loggedIn_ ? "230 Logged in" : "530 Login incorrect");
        } else if (verb == "QUIT") {
            reply("221 Bye");
            socket_->disconnectFromHost();
        } else if (!loggedIn()) {
            return;
        } else if (verb == "PWD") {
            reply("257 \"/" + dir_.toUtf8() + "\"");
        } else if (verb == "CWD") {
            dir_ = joined(dir_, arg);
            reply("250 OK");
        } else if (verb == "CDUP") {
            dir_ = joined(dir_, QStringLiteral(".."));
            reply("250 OK");
        } else if (verb == "TYPE" || verb == "NOOP" || verb == "MODE" || verb == "STRU") {
            reply("200 OK");
        } else if (verb == "EPSV" || verb == "PASV") {
            openPassive(verb == "EPSV");
        } else if (verb == "SIZE") {
            QMutexLocker lock(&state_->mutex);
            const auto it = state_->files.constFind(joined(dir_, arg));
            if (it == state_->files.constEnd())
                reply("550 No such file");
            else
                reply("213 " + QByteArray::number(it->size()));
        } else if (verb == "STOR") {
            startTransfer(Transfer::Store, joined(dir_, arg));
        } else if (verb == "RETR") {
            bool exists;
            {
                QMutexLocker lock(&state_->mutex);
                exists = state_->files.contains(joined(dir_, arg));
            }
            if (!exists)
                reply("550 No such file");
            else
                startTransfer(Transfer::Retrieve, joined(dir_, arg));
        } else if (verb == "NLST") {
            startTransfer(Transfer::List, arg.isEmpty() || arg.startsWith(QLatin1Char('-'))
                                              ? dir_
                                              : joined(dir_, arg));
        } else if (verb == "RNFR") {
            QMutexLocker lock(&state_->mutex);
            renameFrom_ = joined(dir_, arg);
            if (state_->files.contains(renameFrom_)) {
                reply("350 Ready for RNTO");
            } else {
                renameFrom_.clear();
                reply("550 No such file");
            }
        } else if (verb == "RNTO") {
            QMutexLocker lock(&state_->mutex);
            if (renameFrom_.isEmpty()) {
                reply("503 RNFR first");
                return;
            }
            state_->files.insert(joined(dir_, arg), state_->files.take(renameFrom_));
            renameFrom_.clear();
            reply("250 Renamed");
        } else if (verb == "DELE") {
            QMutexLocker lock(&state_->mutex);
            reply(state_->files.remove(joined(dir_, arg)) ? "250 Deleted" : "550 No such file");
        } else {
            reply("502 Command not implemented");
        }
    }

    void openPassive(bool extended)
    {
        delete passive_;
        passive_ = new QTcpServer(this);
        passive_->listen(QHostAddress::LocalHost, 0);
        QObject::connect(passive_, &QTcpServer::newConnection, this, [this] {
            data_ = passive_->nextPendingConnection();
            data_->setParent(this);
            run();
        });
        const quint16 port = passive_->serverPort();
        if (extended)
            reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
        else
            reply("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ","
                  + QByteArray::number(port % 256) + ")");
    }

    void startTransfer(Transfer kind, const QString &path)
    {
        if (!passive_) {
            reply("425 Use PASV first");
            return;
        }
        transfer_ = kind;
        path_ = path;
        reply("150 Opening data connection");
        run();
    }

    // Runs once both the data connection and its command are there, in either order.
    void run()
    {
        if (!data_ || transfer_ == Transfer::None)
            return;
        QPointer<QTcpSocket> data = data_;
        const Transfer kind = transfer_;
        const QString path = path_;
        data_ = nullptr;
        transfer_ = Transfer::None;
        passive_->deleteLater();
        passive_ = nullptr;
        if (kind == Transfer::Store) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(data, &QTcpSocket::readyRead, this,
                             [data, received] { received->append(data->readAll()); });
            QObject::connect(data, &QTcpSocket::disconnected, this, [this, data, received, path] {
                received->append(data->readAll());
                std::function<void(const QString &)> stored;
                {
                    QMutexLocker lock(&state_->mutex);
                    state_->files.insert(path, *received);
                    stored = state_->stored;
                }
                if (stored)
                    stored(path);
                reply("226 Transfer complete");
                data->deleteLater();
            });
            received->append(data->readAll());
            if (data->state() == QAbstractSocket::UnconnectedState)
                Q_EMIT data->disconnected();
            return;
        }
        QByteArray out;
        {
            QMutexLocker lock(&state_->mutex);
            if (kind == Transfer::Retrieve) {
                out = state_->files.value(path);
            } else {
                const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('/');
                for (auto it = state_->files.constBegin(); it != state_->files.constEnd(); ++it) {
                    if (it.key().startsWith(prefix)
                        && !it.key().mid(prefix.size()).contains(QLatin1Char('/')))
                        out += it.key().mid(prefix.size()).toUtf8() + "\r\n";
                }
            }
        }
        QObject::connect(data, &QTcpSocket::disconnected, this, [this, data] {
            reply("226 Transfer complete");
            data->deleteLater();
        });
        data->write(out);
        data->disconnectFromHost();
    }

    QTcpSocket *socket_;
    FakeFtpServer::State *state_;
    QString user_;
    bool loggedIn_ = false;
    QString dir_;
    QString renameFrom_;
    QTcpServer *passive_ = nullptr;
    QTcpSocket *data_ = nullptr;
    Transfer transfer_ = Transfer::None;
    QString path_;
};

class Listener : public QTcpServer {
public:
    explicit Listener(FakeFtpServer::State *state) : state_(state)
    {
        QObject::connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                new Session(socket, state_);
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 &QObject::deleteLater);
            }
        });
    }

private:
    FakeFtpServer::State *state_;
};

} // namespace

FakeFtpServer::FakeFtpServer(QString user, QString password) : state_(std::make_shared<State>())
{
    state_->user = std::move(user);
    state_->password = std::move(password);
    State *state = state_.get();
    state_->server.start([state] { return new Listener(state); }, "fake FTP server");
}

FakeFtpServer::~FakeFtpServer() { state_->server.stop(); }

quint16 FakeFtpServer::port() const { return state_->server.port(); }

QString FakeFtpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QMap<QString, QByteArray> FakeFtpServer::files() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->files;
}

void FakeFtpServer::putFile(const QString &path, const QByteArray &content)
{
    QMutexLocker lock(&state_->mutex);
    state_->files.insert(path, content);
}

QStringList FakeFtpServer::commands() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->commands;
}

void FakeFtpServer::onStored(std::function<void(const QString &path)> hook)
{
    QMutexLocker lock(&state_->mutex);
    state_->stored = std::move(hook);
}

} // namespace tarvo::testing
