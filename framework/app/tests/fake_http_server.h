#pragma once

// A small HTTP server for tests. It listens on 127.0.0.1 on a free port and runs in its own
// thread, because the HTTP client blocks the test's thread while it waits. Every request gets
// the same configured answer; the request targets ("/web_cep.php?cep=…") are kept.

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace tarvo::testing {

struct FakeHttpAnswer {
    int status = 200;
    QByteArray contentType = "text/plain; charset=UTF-8";
    QByteArray body;
    bool silent = false; // accept the request and never answer
};

class FakeHttpServer {
public:
    explicit FakeHttpServer(FakeHttpAnswer answer = FakeHttpAnswer());
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer &) = delete;
    FakeHttpServer &operator=(const FakeHttpServer &) = delete;

    quint16 port() const;
    QString baseAddress() const; // "http://127.0.0.1:<port>/"
    QStringList targets() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tarvo::testing
