/*
 * Runs a listener in a thread of its own through an anchor object living there; start() and stop()
 * send work to the anchor and block until it is done, so calling them from that same thread would
 * deadlock.
 */
#include "framework/testing/loopback_server_thread.h"

#include <QHostAddress>

#include <stdexcept>
#include <string>

namespace tarvo::testing {

void LoopbackServerThread::start(const std::function<QTcpServer *()> &makeListener,
                                 const char *what)
{
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    thread_.start();
    QString failure;
    QMetaObject::invokeMethod(
        anchor_,
        [this, &makeListener, &failure] {
            QTcpServer *listener = makeListener();
            // Makes the listener a child of the anchor, which is how stop() finds it.
            listener->setParent(anchor_);
            if (!listener->listen(QHostAddress::LocalHost, 0))
                failure = listener->errorString();
            port_ = listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        stop();
        throw std::runtime_error(std::string(what) + " cannot listen: " + failure.toStdString());
    }
}

void LoopbackServerThread::stop()
{
    if (!anchor_)
        return;
    // The anchor itself can go once its thread has stopped.
    QMetaObject::invokeMethod(
        anchor_,
        [this] {
            // Copies the list, since each deleted child removes itself from the anchor's own.
            const QObjectList children = anchor_->children();
            qDeleteAll(children);
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete anchor_;
    anchor_ = nullptr;
}

} // namespace tarvo::testing
