#pragma once

// A PostgreSQL server that restarts under the program, as near to the real thing as a test can
// get without stopping the test cluster: a loopback proxy that passes every session through to
// the real server until shutDown(), which cuts the sessions open through it (the client reads
// "server closed the connection unexpectedly") and answers every new one as a server shutting
// down does (FATAL 57P03 "the database system is shutting down"), until startUp().

#include "framework/testing/loopback_server_thread.h"

#include <QString>

namespace tarvo::testing {

class RestartingPostgresProxy {
public:
    RestartingPostgresProxy(const QString &serverHost, quint16 serverPort);
    ~RestartingPostgresProxy();
    RestartingPostgresProxy(const RestartingPostgresProxy &) = delete;
    RestartingPostgresProxy &operator=(const RestartingPostgresProxy &) = delete;

    // Where clients connect: 127.0.0.1 at this port.
    quint16 port() const { return thread_.port(); }
    void shutDown();
    void startUp();

private:
    class Listener;
    void setDown(bool down);

    LoopbackServerThread thread_;
    Listener *listener_ = nullptr;
};

} // namespace tarvo::testing
