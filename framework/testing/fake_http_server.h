#pragma once

// A small HTTP server for tests. It listens on 127.0.0.1 on a free port and runs in its own
// thread, because the HTTP client blocks the test's thread while it waits. Every request gets
// the configured answer (which a test may change between requests); the request targets
// ("/web_cep.php?cep=…"), the last request's body and the number of requests are kept.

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
    // The answer to the next requests: this status and body, the content type kept.
    void script(int status, const QByteArray &body);
    // The bodies of the next requests, one each with status 200, before the scripted answer
    // again: for a client that asks twice and must get two different answers.
    void scriptInTurn(const QList<QByteArray> &bodies);
    QList<QByteArray> requestBodies() const; // every request's body, in order
    QByteArray lastRequest() const; // the body of the last request
    int requests() const;
    // The statuses of the next requests, one each (the configured body), before the configured
    // answer again: a relay that asks for authorisation (401) and then accepts (200).
    void scriptStatuses(const QList<int> &statuses);
    // The user agent of every request, in order.
    QList<QByteArray> userAgents() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tarvo::testing
