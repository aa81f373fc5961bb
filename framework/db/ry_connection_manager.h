#pragma once

// The application's handler of unhandled exceptions. Every exception is written to the dated
// connection log; ordinary errors are shown; a lost database connection closes the watched
// connections and asks the user to reconnect until the main connection opens again, then
// closes the open windows, reopens the connections and lets the data modules refresh.
//
// Runs on the main thread only. Windows are closed through a hook that framework/ui installs,
// so this library stays free of widgets.

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace tarvo::db {

class Database;

class TRyConnectionManager {
public:
    TRyConnectionManager() = delete;

    // Watched connections, not owned, in registration order; the first is the main one.
    static void RegisterConnection(Database *connection);
    static void UnregisterConnection(Database *connection);
    static Database *GetMainConnection();

    // Called after a successful reconnection: the main data module's, then the sales one's.
    static void SetOnReconnect(std::function<void()> handler);
    static void SetOnReconnectExtra(std::function<void()> handler);

    // Logs and reports the exception, or runs the reconnection when it says the database
    // connection was lost. Never throws.
    static void HandleException(const std::exception &error) noexcept;

    static void CloseConnections();
    static void ReopenConnections();
    // Runs the installed window closer; nothing without one.
    static void CloseOpenWindows();

    // Closes the program's windows after a reconnection (installed by framework/ui).
    static void SetCloseOpenWindowsHook(std::function<void()> hook);
    // Ends the process when the user refuses to reconnect; the default leaves with the code
    // given. Tests observe the call instead. The handler returns once the hook returns.
    static void SetEndProcessHook(std::function<void(int exitCode)> hook);

    static bool IsReconnecting();

    // The day's folder of the connection log under the home folder: logs_conexao/yyyy/mm/dd.
    static QString LogFolder(const QDate &day);

    // Forgets every connection, handler and hook (tests start from a clean manager).
    static void Reset();

    static const QStringList &ConnectionLossTexts();
    static const QStringList &TextsNotLogged();
};

} // namespace tarvo::db
