/*
 * Plays the server side of an SMTP conversation over real sockets. The constructor hands a
 * Listener factory to a LoopbackServerThread; the Listener wraps an accepted connection in a
 * QSslSocket and gives it a Session, which cuts the input into lines and treats each according to
 * its current stage. Command lines and finished messages go into the shared State under its mutex,
 * and the accessors copy them out under the same mutex. The configuration is written before the
 * server starts and only read afterwards, so it is read without the lock.
 */
#include "framework/testing/fake_smtp_server.h"

#include "framework/testing/loopback_server_thread.h"

#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <stdexcept>

namespace tarvo::testing {

namespace {

// Throws instead of returning empty bytes, so a missing certificate or key stops the Listener's
// construction and does not surface later as a failed handshake.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

QString addressIn(const QByteArray &argument)
{
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open);
    if (open < 0 || close < 0)
        return QString::fromUtf8(argument.trimmed());
    return QString::fromUtf8(argument.mid(open + 1, close - open - 1));
}

} // namespace

// What the server thread records and the test thread reads.
struct FakeSmtpServer::State {
    FakeSmtpConfig config;
    LoopbackServerThread server;

    // Guards the connection count and the two lists below; config and server are used without it.
    mutable QMutex mutex;
    int connections = 0;
    QStringList commands;
    QList<ReceivedMail> messages;

    void recordCommand(const QByteArray &line)
    {
        QMutexLocker lock(&mutex);
        commands.append(QString::fromUtf8(line));
    }
};

namespace {

// One client conversation; a child of its socket, so it goes when the socket goes.
class Session : public QObject {
public:
    Session(QSslSocket *socket, FakeSmtpServer::State *state)
        : QObject(socket), socket_(socket), state_(state)
    {
    }

    void greet() { reply("220 localhost ESMTP fake"); }

    // One readyRead may bring several lines or part of one. Complete lines are all consumed here
    // and a partial one waits in the socket for the next signal. The stage is looked at again for
    // each line, because a line can change how the next one must be read.
    void readLines()
    {
        while (socket_->canReadLine()) {
            QByteArray line = socket_->readLine();
            // Strips the whole run of CR and LF, so a line ended by a bare LF is accepted too;
            // dataLine puts CRLF back on what it stores.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (stage_ == Stage::Data)
                dataLine(line);
            else {
                // Recorded before it is handled, so a client that has read the reply can count on
                // the command being in the list.
                state_->recordCommand(line);
                if (stage_ == Stage::Command)
                    command(line);
                else
                    authContinuation(line);
            }
        }
    }

private:
    // Command expects a verb, the three Auth stages expect a base64 answer to a 334, and Data
    // collects message text until the lone dot.
    enum class Stage { Command, AuthPlain, AuthLoginUser, AuthLoginPassword, Data };

    void reply(const QByteArray &line) { socket_->write(line + "\r\n"); }

    // Drops the sender, recipients and text but keeps the login, so one AUTH serves several
    // messages on the same connection.
    void resetEnvelope()
    {
        mail_ = ReceivedMail();
        haveSender_ = false;
    }

    void command(const QByteArray &line)
    {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1).trimmed();
        const FakeSmtpConfig &config = state_->config;
        if (verb == "EHLO") {
            resetEnvelope();
            QList<QByteArray> lines{"localhost"};
            if (!config.authMechanisms.isEmpty())
                lines.append("AUTH " + config.authMechanisms.join(QLatin1Char(' ')).toLatin1());
            if (config.offerStartTls && !socket_->isEncrypted())
                lines.append("STARTTLS");
            lines.append("8BITMIME");
            // A multi-line SMTP reply has a hyphen after the code on every line but the last. With
            // the default configuration on a clear connection this sends "250-localhost",
            // "250-AUTH PLAIN LOGIN", "250-STARTTLS" and "250 8BITMIME".
            for (qsizetype i = 0; i < lines.size(); ++i)
                reply((i + 1 < lines.size() ? "250-" : "250 ") + lines[i]);
        } else if (verb == "HELO") {
            resetEnvelope();
            reply("250 localhost");
        } else if (verb == "STARTTLS") {
            if (!config.offerStartTls || socket_->isEncrypted()) {
                reply("454 TLS not available");
                return;
            }
            // The reply must leave in clear text, since the client starts its handshake only after
            // reading it. What was learned before TLS, the login included, is then forgotten, and
            // the client has to start again with EHLO.
            reply("220 Ready to start TLS");
            resetEnvelope();
            authenticatedUser_.clear();
            socket_->startServerEncryption();
        } else if (verb == "AUTH") {
            auth(argument);
        } else if (verb == "MAIL") {
            resetEnvelope();
            mail_.mailFrom = addressIn(argument);
            // A flag of its own, because the empty sender "<>" is valid and leaves mailFrom empty.
            haveSender_ = true;
            reply("250 OK");
        } else if (verb == "RCPT") {
            if (!haveSender_) {
                reply("503 MAIL first");
                return;
            }
            const QString recipient = addressIn(argument);
            // A refusal leaves the envelope as it was: recipients accepted earlier still get the
            // message, and DATA fails with 503 only when none was accepted.
            if (config.refusedRecipients.contains(recipient, Qt::CaseInsensitive)) {
                reply("550 5.1.1 Mailbox unavailable");
                return;
            }
            mail_.recipients.append(recipient);
            reply("250 OK");
        } else if (verb == "DATA") {
            if (mail_.recipients.isEmpty()) {
                reply("503 RCPT first");
                return;
            }
            stage_ = Stage::Data;
            reply("354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "RSET") {
            resetEnvelope();
            reply("250 OK");
        } else if (verb == "NOOP") {
            reply("250 OK");
        } else if (verb == "QUIT") {
            reply("221 Bye");
            // Qt closes the socket only after pending data is written, so the 221 still reaches
            // the client.
            socket_->disconnectFromHost();
        } else {
            reply("502 Command not implemented");
        }
    }

    // The mechanism is upper-cased and then compared exactly, so the configured names must be in
    // upper case. An initial response saves a round trip: for PLAIN it holds the full credentials,
    // for LOGIN the user name, which leaves only the password to ask for.
    void auth(const QByteArray &argument)
    {
        const qsizetype space = argument.indexOf(' ');
        const QByteArray mechanism = (space < 0 ? argument : argument.left(space)).toUpper();
        const QByteArray initial = space < 0 ? QByteArray() : argument.mid(space + 1).trimmed();
        if (!state_->config.authMechanisms.contains(QString::fromLatin1(mechanism))) {
            reply("504 Unrecognized authentication type");
            return;
        }
        if (mechanism == "PLAIN") {
            if (initial.isEmpty()) {
                stage_ = Stage::AuthPlain;
                reply("334 ");
            } else {
                checkPlain(initial);
            }
        } else if (initial.isEmpty()) {
            stage_ = Stage::AuthLoginUser;
            reply("334 VXNlcm5hbWU6");
        } else {
            loginUser_ = QString::fromUtf8(QByteArray::fromBase64(initial));
            stage_ = Stage::AuthLoginPassword;
            reply("334 UGFzc3dvcmQ6");
        }
    }

    void authContinuation(const QByteArray &line)
    {
        if (line == "*") {
            stage_ = Stage::Command;
            reply("501 Authentication cancelled");
            return;
        }
        switch (stage_) {
        case Stage::AuthPlain:
            checkPlain(line);
            break;
        case Stage::AuthLoginUser:
            loginUser_ = QString::fromUtf8(QByteArray::fromBase64(line));
            stage_ = Stage::AuthLoginPassword;
            reply("334 UGFzc3dvcmQ6");
            break;
        // Only AuthLoginPassword arrives here, since readLines sends the Command and Data stages
        // elsewhere.
        default:
            checkCredentials(loginUser_, QString::fromUtf8(QByteArray::fromBase64(line)));
            break;
        }
    }

    // PLAIN carries "authzid \0 user \0 password".
    void checkPlain(const QByteArray &base64)
    {
        // Exactly three fields are required; the first, the authorisation identity, may be empty
        // and is ignored.
        const QList<QByteArray> fields = QByteArray::fromBase64(base64).split('\0');
        if (fields.size() != 3) {
            stage_ = Stage::Command;
            reply("501 Malformed PLAIN response");
            return;
        }
        checkCredentials(QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]));
    }

    void checkCredentials(const QString &user, const QString &password)
    {
        // Back to Command whatever the result, so that after a 535 the client may try AUTH again.
        stage_ = Stage::Command;
        if (user == state_->config.user && password == state_->config.password) {
            authenticatedUser_ = user;
            reply("235 2.7.0 Authentication successful");
        } else {
            reply("535 5.7.8 Authentication credentials invalid");
        }
    }

    void dataLine(const QByteArray &line)
    {
        if (line == ".") {
            stage_ = Stage::Command;
            mail_.overTls = socket_->isEncrypted();
            mail_.authenticatedUser = authenticatedUser_;
            {
                // The message is stored before the 250 goes out, so a test whose client has seen
                // the acceptance finds it in messages(). The lock covers only the append.
                QMutexLocker lock(&state_->mutex);
                state_->messages.append(mail_);
            }
            resetEnvelope();
            reply("250 OK queued");
            return;
        }
        // Undoes dot-stuffing: "..x" on the wire is stored as ".x", and a stuffed ".." becomes "."
        // without ending the message.
        mail_.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
    }

    QSslSocket *socket_;
    FakeSmtpServer::State *state_;
    Stage stage_ = Stage::Command;
    ReceivedMail mail_;
    bool haveSender_ = false;
    QString loginUser_;
    QString authenticatedUser_;
};

class Listener : public QTcpServer {
public:
    explicit Listener(FakeSmtpServer::State *state)
        : state_(state),
          certificate_(readFile(FakeSmtpServer::certificateFile()), QSsl::Pem),
          key_(readFile(FakeSmtpServer::keyFile()), QSsl::Rsa, QSsl::Pem)
    {
    }

    // Deletes the sockets, and with them their Sessions, while the Listener is still whole. Their
    // signals are disconnected first, so that closing them calls no handler during the teardown.
    ~Listener() override
    {
        for (QSslSocket *socket : findChildren<QSslSocket *>(Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        {
            // Counted on arrival, so a connection whose TLS handshake later fails is included.
            QMutexLocker lock(&state_->mutex);
            ++state_->connections;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate_);
        socket->setPrivateKey(key_);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        auto *raw = new Session(socket, state_);
        connect(socket, &QSslSocket::readyRead, raw, [raw] { raw->readLines(); });
        // Deleted later, not at once, because the socket is still emitting its own signal at that
        // point.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (state_->config.implicitTls) {
            // With implicit TLS the greeting waits for the handshake: clear text sent earlier
            // would break it. The signal is connected before encryption starts so that it cannot
            // be missed.
            connect(socket, &QSslSocket::encrypted, raw, [raw] { raw->greet(); });
            socket->startServerEncryption();
        } else {
            raw->greet();
        }
    }

private:
    FakeSmtpServer::State *state_;
    QSslCertificate certificate_;
    QSslKey key_;
};

} // namespace

// The configuration is in place before the server starts. The factory and the Sessions hold a
// plain pointer to State, which is why the destructor stops the server before state_ is released.
FakeSmtpServer::FakeSmtpServer(FakeSmtpConfig config) : state_(std::make_shared<State>())
{
    state_->config = std::move(config);
    State *state = state_.get();
    state->server.start([state] { return new Listener(state); }, "fake SMTP server");
}

FakeSmtpServer::~FakeSmtpServer()
{
    state_->server.stop();
}

quint16 FakeSmtpServer::port() const
{
    return state_->server.port();
}

int FakeSmtpServer::connectionCount() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->connections;
}

// Copies under the lock, so the caller holds a snapshot that later commands do not change.
QStringList FakeSmtpServer::commands() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->commands;
}

// A prefix match without regard to case on one snapshot: "AUTH" finds "auth plain" followed by its
// payload.
bool FakeSmtpServer::sawCommand(const QString &verb) const
{
    const QStringList all = commands();
    return std::any_of(all.cbegin(), all.cend(), [&verb](const QString &line) {
        return line.startsWith(verb, Qt::CaseInsensitive);
    });
}

QList<ReceivedMail> FakeSmtpServer::messages() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->messages;
}

// TARVO_SMTP_TEST_DATA must be defined by the build as a string literal, since it is joined to the
// file name at compile time.
QString FakeSmtpServer::certificateFile()
{
    return QStringLiteral(TARVO_SMTP_TEST_DATA "/smtp-test-cert.pem");
}

QString FakeSmtpServer::keyFile()
{
    return QStringLiteral(TARVO_SMTP_TEST_DATA "/smtp-test-key.pem");
}

} // namespace tarvo::testing
