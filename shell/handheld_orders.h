#pragma once

// The count of handheld orders waiting to be captured, shown on the main window's capture
// icon. The capture services (the user's right, the web service and its order count) are the
// handheld routines of the salesforce area; tests install their own.
//
// TThreadContaPD waits three minutes after its start, so as not to load the start-up, then
// looks at each interval: while the capture icon is enabled it counts (from the second look
// on) on its own connection, opened on its thread, and hands the count to the main thread
// through the signal Contagem. Any error ends the thread; the icon keeps its last picture.

#include "framework/db/database.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace tarvo::shell {

class HandheldCapture {
public:
    virtual ~HandheldCapture() = default;
    // The user holds the capture routine ('Principal', visible, product 1, menu 9, item 2).
    virtual bool VerificaDireitoCapturaPda(db::Database &db, int company, int user);
    // The current user holds the capture routine and, with the probe, the web service answers.
    virtual bool VerificaUsoCapturaPda(db::Database &db, bool probeWebService);
    // Orders waiting on the handheld web service for the current company, read on the given
    // connection (the counter thread's own); the partial total on failure.
    virtual int ContaPedidosWebServicePda(db::Database &db);
    // Milliseconds between two looks of the counter: INTERVALMSG of the current company's
    // handheld configuration, one minute when it has none.
    virtual int IntervaloContagem(db::Database &db);
};

// Installs the services used from now on (not owned); nullptr restores the handheld routines.
void installHandheldCapture(HandheldCapture *capture);
HandheldCapture &handheldCapture();

class TThreadContaPD final : public QThread {
    Q_OBJECT
public:
    static constexpr int kFirstWait = 180000; // ms

    // Sleeps the given milliseconds; false when the thread must stop. Tests give their own.
    using Sleeper = std::function<bool(int milliseconds)>;

    // Starts at once; the connection is opened on the thread with these settings.
    explicit TThreadContaPD(db::ConnectionSettings settings, int interval,
                            QObject *parent = nullptr, Sleeper sleeper = {});
    // Asks the thread to stop and waits for it.
    ~TThreadContaPD() override;

    // Written by the main thread whenever the capture icon is enabled or disabled.
    std::atomic<bool> IconEnabled{true};

    static QString Hint(int count);

Q_SIGNALS:
    // The count and the icon's hint, delivered to receivers on the main thread.
    void Contagem(int count, const QString &hint);

protected:
    void run() override;

private:
    bool pause(int milliseconds);
    void ContaPedidos(db::Database &db);

    db::ConnectionSettings settings_;
    int interval_;
    Sleeper sleeper_;
};

} // namespace tarvo::shell
