#pragma once

// A small SMTP server for tests. It listens on 127.0.0.1 on a free port and runs in its own
// thread, because the mail client blocks the test's thread while it talks. It speaks EHLO,
// HELO, STARTTLS, AUTH PLAIN and AUTH LOGIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT, and keeps
// the client's commands and the messages it accepted.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::testing {

struct FakeSmtpConfig {
    QString user = QStringLiteral("vendas@exemplo.com.br");
    QString password = QStringLiteral("s3nha-secreta");
    QStringList authMechanisms{QStringLiteral("PLAIN"), QStringLiteral("LOGIN")};
    bool offerStartTls = true;
    bool implicitTls = false; // TLS from the first byte, as on port 465
    // Recipients the server refuses at RCPT (550), compared without regard to case.
    QStringList refusedRecipients;
};

struct ReceivedMail {
    QString mailFrom;
    QStringList recipients;
    QByteArray data; // as received, dot-stuffing undone
    bool overTls = false;
    QString authenticatedUser;
};

class FakeSmtpServer {
public:
    explicit FakeSmtpServer(FakeSmtpConfig config = FakeSmtpConfig());
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer &) = delete;
    FakeSmtpServer &operator=(const FakeSmtpServer &) = delete;

    quint16 port() const;
    int connectionCount() const;
    // Every line the client sent outside DATA, as sent (AUTH payloads included).
    QStringList commands() const;
    // True when some command starts with the verb ("AUTH", "STARTTLS", "DATA"...).
    bool sawCommand(const QString &verb) const;
    QList<ReceivedMail> messages() const;

    // The test certificate the server presents (for the client's trust).
    static QString certificateFile();
    static QString keyFile();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tarvo::testing
