#include "framework/db/ry_connection_manager.h"

#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/messages.h"
#include "framework/core/process_loader.h"
#include "framework/core/ry_log_register.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <atomic>
#include <cstdlib>

namespace tarvo::db {

namespace {

Q_LOGGING_CATEGORY(lcConnectionManager, "tarvo.db.connectionmanager")

struct ManagerState {
    QList<Database *> connections;
    std::function<void()> onReconnect;
    std::function<void()> onReconnectExtra;
    std::function<void()> closeOpenWindows;
    std::function<void(int)> endProcess;
};

ManagerState &state()
{
    static ManagerState s;
    return s;
}

std::atomic<bool> reconnecting{false};

QString messageOf(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const Error *>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}

// What the driver itself said, for "Msg. Original: " in the reconnection question.
QString originalOf(const std::exception &error)
{
    if (const auto *dbe = dynamic_cast<const DbError *>(&error)) {
        const QString original = dbe->driverMessage();
        if (!original.trimmed().isEmpty())
            return original;
    }
    return messageOf(error);
}

QString allTextsOf(const std::exception &error)
{
    QString text = messageOf(error);
    if (const auto *dbe = dynamic_cast<const DbError *>(&error))
        text += QLatin1Char('\n') + dbe->driverMessage();
    return text;
}

bool containsAny(const QString &text, const QStringList &fragments)
{
    for (const QString &f : fragments) {
        if (text.contains(f, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "%1" in a listed text stands for the name the platform puts there (a field, a file).
bool isNotLogged(const QString &text)
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> out;
        for (const QString &t : TRyConnectionManager::TextsNotLogged()) {
            QStringList parts = t.split(QStringLiteral("%1"));
            for (QString &p : parts)
                p = QRegularExpression::escape(p);
            out << QRegularExpression(parts.join(QStringLiteral(".*")),
                                      QRegularExpression::CaseInsensitiveOption
                                          | QRegularExpression::DotMatchesEverythingOption);
        }
        return out;
    }();
    for (const QRegularExpression &re : patterns) {
        if (re.match(text).hasMatch())
            return true;
    }
    return false;
}

// The platform's lost-connection error is a database error; other exceptions never start a
// reconnection, whatever their text says.
bool isConnectionLost(const std::exception &error)
{
    const auto *dbe = dynamic_cast<const DbError *>(&error);
    if (!dbe)
        return false;
    return dbe->connectionLost()
           || containsAny(allTextsOf(error), TRyConnectionManager::ConnectionLossTexts());
}

void writeConnectionLog(const QString &message)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString folder = TRyConnectionManager::LogFolder(now.date());
    if (!QDir(folder).exists() && !QDir().mkdir(folder))
        QDir().mkpath(folder);
    if (!QDir(folder).exists())
        folder = homePath(QStringLiteral("logs_conexao"));
    const QString fileName = QStringLiteral("log_conexao_")
                             + now.toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss_zzz"))
                             + QStringLiteral(".txt");
    try {
        TRyLogRegister::WriteLog(QStringLiteral("Estação: ") + NomeComputador()
                                     + QStringLiteral(" | Msg. Original: ") + message,
                                 folder, fileName);
    } catch (const std::exception &e) {
        // The error itself is still reported below; a log that cannot be written must not
        // turn the handler into a second failure.
        qCWarning(lcConnectionManager).noquote() << messageOf(e);
    }
}

bool isConnected(Database &db)
{
    try {
        return db.isOpen();
    } catch (const std::exception &) {
        return false;
    }
}

void endProcess()
{
    // Nothing half-written survives: open transactions are rolled back and every watched
    // connection is closed before the process ends.
    TRyConnectionManager::CloseConnections();
    const auto hook = state().endProcess;
    if (hook)
        hook(0);
    else
        std::exit(0);
}

QString reconnectQuestion(const QString &original)
{
    return QStringLiteral("A conexão com o banco de dados foi perdida, deseja tentar reconectar?")
           + QStringLiteral("\n\n")
           + QStringLiteral("IMPORTANTE: se você responder NÃO a aplicação será encerrada.")
           + QStringLiteral("\n\n") + QStringLiteral("Msg. Original: ") + original;
}

void handle(const std::exception &error);

// A step after the reconnection (closing windows, a data module's refresh) may fail again;
// its error goes through the same handling, where a second connection loss is only logged.
void runAfterReconnection(const std::function<void()> &step)
{
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception &e) {
        handle(e);
    }
}

void reconnect(const QString &original)
{
    if (reconnecting.exchange(true))
        return;
    struct ClearMark {
        ~ClearMark() { reconnecting = false; }
    } clearMark;

    {
        struct WaitWindow {
            WaitWindow()
            {
                TfrmRyProcessLoader::ShowLoaderCaption(
                    QStringLiteral("Aguardando uma resposta do banco de dados..."), QString());
            }
            ~WaitWindow()
            {
                try {
                    TfrmRyProcessLoader::HideLoader();
                } catch (...) {
                    // hiding a window must not end the handler
                }
            }
        } waitWindow;

        TRyConnectionManager::CloseConnections();
        Database *main = TRyConnectionManager::GetMainConnection();
        if (!main)
            return;
        while (!isConnected(*main)) {
            if (!ConfirmacaoSistema(reconnectQuestion(original), QStringLiteral("N"))) {
                endProcess();
                return;
            }
            try {
                main->reopen();
            } catch (const std::exception &) {
                // the state read at the top of the loop decides
            }
        }
    }

    runAfterReconnection([] { TRyConnectionManager::CloseOpenWindows(); });
    TRyConnectionManager::ReopenConnections();
    runAfterReconnection(state().onReconnect);
    runAfterReconnection(state().onReconnectExtra);
}

void handle(const std::exception &error)
{
    const QString message = messageOf(error);
    const bool notLogged = isNotLogged(allTextsOf(error));
    if (!notLogged)
        writeConnectionLog(message);
    if (isConnectionLost(error)) {
        if (!reconnecting)
            reconnect(originalOf(error));
        return;
    }
    if (notLogged)
        return;
    // Every other error is shown, database ones included: a failed write must not look like
    // nothing happened.
    MensagemSistema(QStringLiteral("Erro durante a execução:\n") + message, QStringLiteral("E"));
}

} // namespace

const QStringList &TRyConnectionManager::ConnectionLossTexts()
{
    static const QStringList texts = {
        QStringLiteral("SQL Server inexistente ou acesso negado"),
        QStringLiteral("SQL Server Error"),
        QStringLiteral("Erro geral de rede"),
        QStringLiteral("Falha de conexão"),
    };
    return texts;
}

const QStringList &TRyConnectionManager::TextsNotLogged()
{
    static const QStringList texts = {
        QStringLiteral("Operação não permitida quando o objeto está aberto"),
        QStringLiteral("%1 could not be found"),
        QStringLiteral("%1 não pôde ser encontrado"),
    };
    return texts;
}

void TRyConnectionManager::RegisterConnection(Database *connection)
{
    if (connection && !state().connections.contains(connection))
        state().connections.append(connection);
}

void TRyConnectionManager::UnregisterConnection(Database *connection)
{
    state().connections.removeAll(connection);
}

Database *TRyConnectionManager::GetMainConnection()
{
    return state().connections.isEmpty() ? nullptr : state().connections.first();
}

void TRyConnectionManager::SetOnReconnect(std::function<void()> handler)
{
    state().onReconnect = std::move(handler);
}

void TRyConnectionManager::SetOnReconnectExtra(std::function<void()> handler)
{
    state().onReconnectExtra = std::move(handler);
}

void TRyConnectionManager::SetCloseOpenWindowsHook(std::function<void()> hook)
{
    state().closeOpenWindows = std::move(hook);
}

void TRyConnectionManager::SetEndProcessHook(std::function<void(int)> hook)
{
    state().endProcess = std::move(hook);
}

bool TRyConnectionManager::IsReconnecting() { return reconnecting; }

QString TRyConnectionManager::LogFolder(const QDate &day)
{
    return QDir(homePath(QStringLiteral("logs_conexao")))
        .filePath(day.toString(QStringLiteral("yyyy/MM/dd")));
}

void TRyConnectionManager::HandleException(const std::exception &error) noexcept
{
    try {
        handle(error);
    } catch (const std::exception &e) {
        qCWarning(lcConnectionManager).noquote() << messageOf(e);
    } catch (...) {
        qCWarning(lcConnectionManager) << "unknown failure while handling an exception";
    }
}

void TRyConnectionManager::CloseConnections()
{
    QList<Database *> &list = state().connections;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        Database *db = list[i];
        try {
            if (db->inTransaction()) {
                try {
                    db->exec(QStringLiteral("ROLLBACK"));
                } catch (const DbError &) {
                    // a lost session has nothing left to roll back
                }
            }
            db->close();
        } catch (const std::exception &) {
            // a connection that cannot be handled at all (another thread's) is dropped
            list.removeAt(i);
        }
    }
}

void TRyConnectionManager::ReopenConnections()
{
    const QList<Database *> list = state().connections;
    for (Database *db : list) {
        try {
            if (!db->isOpen())
                db->reopen();
        } catch (const std::exception &) {
            // the next use reports it
        }
    }
}

void TRyConnectionManager::CloseOpenWindows()
{
    const auto hook = state().closeOpenWindows;
    if (hook)
        hook();
}

void TRyConnectionManager::Reset()
{
    state() = ManagerState();
    reconnecting = false;
}

} // namespace tarvo::db
