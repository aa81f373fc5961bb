#pragma once

// A small FTP server for tests of the FTP client: 127.0.0.1, a free port, its own thread, one
// user and password, files kept in memory by their path below the root ("ENVIO/a.txt").
// Passive mode only (EPSV and PASV). Commands: USER, PASS, PWD, CWD, CDUP, TYPE, EPSV, PASV,
// SIZE, STOR, RETR, NLST, RNFR, RNTO, DELE, NOOP, QUIT; a wrong password answers 530.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::testing {

class FakeFtpServer {
public:
    FakeFtpServer(QString user, QString password);
    ~FakeFtpServer();
    FakeFtpServer(const FakeFtpServer &) = delete;
    FakeFtpServer &operator=(const FakeFtpServer &) = delete;

    quint16 port() const;
    QString address() const; // "127.0.0.1:<port>"

    // Files by path below the root ("CONF/ediDs_….txt").
    QMap<QString, QByteArray> files() const;
    void putFile(const QString &path, const QByteArray &content);
    QStringList commands() const; // every command received, PASS hidden
    // Runs on the server's thread once a stored file is complete, before its reply.
    void onStored(std::function<void(const QString &path)> hook);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tarvo::testing
