#pragma once

// The thread a loopback fake server listens in: the listener and its sockets are made, live and
// die in that thread, so a test's own event loop never has to turn for the server to answer.

#include <QObject>
#include <QThread>
#include <QTcpServer>

#include <functional>

namespace tarvo::testing {

class LoopbackServerThread {
public:
    LoopbackServerThread() = default;
    LoopbackServerThread(const LoopbackServerThread &) = delete;
    LoopbackServerThread &operator=(const LoopbackServerThread &) = delete;
    ~LoopbackServerThread() { stop(); }

    // Starts the thread, makes the listener there and listens on 127.0.0.1 at a free port;
    // throws std::runtime_error naming `what` when it cannot listen.
    void start(const std::function<QTcpServer *()> &makeListener, const char *what);
    // Deletes the listener and its sockets in their thread, then stops the thread. Idempotent.
    void stop();
    quint16 port() const { return port_; }

private:
    QThread thread_;
    QObject *anchor_ = nullptr; // lives in the server thread; work is queued on it
    quint16 port_ = 0;
};

} // namespace tarvo::testing
