#pragma once

// The unread-alert counter of the main window's alert notice. TThreadAlerta waits four
// minutes after its start (the window counted once already), then counts every five minutes
// on a connection of its own, opened and closed for each count, and hands the count to the main
// thread through the signal Contagem; a counting error's text goes to the main thread through
// ErroContagem (queued: the thread goes on without waiting), the count then being 0. The thread
// ends when the notice is gone or disabled.

#include "framework/db/database.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace tarvo::shell {

class TThreadAlerta final : public QThread {
    Q_OBJECT
public:
    static constexpr int kFirstWait = 240000; // ms
    static constexpr int kInterval = 300000;  // ms

    // Sleeps the given milliseconds; false when the thread must stop. Tests give their own.
    using Sleeper = std::function<bool(int milliseconds)>;

    // Starts at once, counting the alerts of `codUsuario`.
    TThreadAlerta(db::ConnectionSettings settings, int codUsuario, QObject *parent = nullptr,
                  Sleeper sleeper = {});
    // Asks the thread to stop and waits for it.
    ~TThreadAlerta() override;

    // Written by the main thread: false once the notice is gone or disabled.
    std::atomic<bool> AvisoAtivo{true};

    // The count on a connection of its own, closed afterwards; throws on failure.
    static int ContaAlertasNaoLidos(const db::ConnectionSettings &settings, int codUsuario);
    static QString MensagemErroContagem(const QString &erro);

Q_SIGNALS:
    // The count and the notice's hint; `repinta` from the second count on.
    void Contagem(int count, const QString &hint, bool repinta);
    void ErroContagem(const QString &mensagem);

protected:
    void run() override;

private:
    bool pause(int milliseconds);

    db::ConnectionSettings settings_;
    int usuario_;
    Sleeper sleeper_;
};

} // namespace tarvo::shell
