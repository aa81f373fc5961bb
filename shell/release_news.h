#pragma once

// Release news: once a day a background thread copies the finished tasks of the released
// versions from the maker's issue tracker into the news tables; the news window reads them
// through the news routines, and the main window's news icon shows how many versions the user
// has not read yet.
//
// The tracker is off until its connection is configured in TCONEXOES_CORVANE. Its credentials
// are read only by the import, only on its thread, and never written to a log.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

class ReleaseNewsSource;

// The news routines. Texts longer than their columns are cut to them; a row already there is
// left as it is.
void PRC_ERP_INSERE_TNOVIDADES_VERSOES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                       const QString &PVERSAO, const QDate &PDATA_LIBERACAO);
struct PRC_ERP_INSERE_TNOVIDADES_TAREFAS_Args {
    int PCOD_EMP = 0;
    int PPRODUTO = 0;
    QString PVERSAO;
    int PID = 0;
    QString PTITULO;
    QString PDESCRICAO;
    QString PCAMINHO;
    std::optional<QString> PLINK_AUX; // none: stored as null
    QString PSOLICITANTE;
};
void PRC_ERP_INSERE_TNOVIDADES_TAREFAS(db::Database &db,
                                       const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_Args &args);
// A module (or sub-module) of a version's task.
struct PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args {
    int PCOD_EMP = 0;
    int PPRODUTO = 0;
    QString PVERSAO;
    int PID_TAREFA = 0;
    QString PDESCRICAO;
};
using PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS_Args =
    PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args;
void PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS(
    db::Database &db, const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args &args);
void PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS(
    db::Database &db, const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS_Args &args);

// The version tree (TIPO, ORDEM, DESCRICAO, DATA, LIDA): a "Todas" root, a group per release
// year (TIPO "T"), the versions under it, newest first. LIDA "N" when the user has not read the
// version (or one of the group's).
db::RowSet PRC_ERP_CONSULTA_NOVIDADES_VERSOES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                              int PCOD_USUARIO);

// The tasks of a version ("Todas": every version; a year group: that year's), filtered by
// module and sub-module (the ticked items; "Todos" or none: no filter) and by a keyword in the
// title or description.
struct PRC_ERP_CONSULTA_NOVIDADES_TAREFAS_Args {
    int PCOD_EMP = 0;
    int PPRODUTO = 0;
    QString PVERSAO;
    QStringList PMODULO;
    QStringList PSUBMODULO;
    QString PPALAVRA_CHAVE;
};
db::RowSet PRC_ERP_CONSULTA_NOVIDADES_TAREFAS(db::Database &db,
                                              const PRC_ERP_CONSULTA_NOVIDADES_TAREFAS_Args &args);

// Marks every version of the product read for the user; product 0 stands for the products
// without a tab of their own.
void PRC_ERP_ATUALIZA_LEITURA_NOVIDADES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                        int PCOD_USUARIO);

// Who runs the import: the company whose products are imported, and the user and station
// named in the log.
struct ReleaseNewsContext {
    int company = 0;
    QString userName;
    // The installation identifier that sees the tasks of every installation (a setting).
    QString makerInstallationId;
};

enum class ReleaseNewsOutcome {
    NotDue,        // already imported today
    NotConfigured, // no tracker connection configured: nothing changes
    Imported,
    Failed, // logged; nothing of the run stays and the next start retries
};

// One import run on `db` (the caller's own connection) from `source`. Never throws and never
// shows a message: every failure is written to the news log.
ReleaseNewsOutcome ImportaNovidades(db::Database &db, ReleaseNewsSource &source,
                                    const ReleaseNewsContext &context);

// The folder of the news log files (logs_novidades under the home folder).
QString releaseNewsLogFolder();

struct ReleaseNewsOptions {
    // Wait before the import, so the start of the program is not slowed.
    int delayMs = 300000;
    // Opens the thread's own connection, on the thread (default: TRyDbTools::NewConnection).
    std::function<std::unique_ptr<db::Database>()> openConnection;
    // The tracker (default: the MySQL source).
    std::function<std::unique_ptr<ReleaseNewsSource>()> makeSource;
    // Default: the current company and user of the application context, and the maker's
    // identifier from the setting "Novidades/IdInstalacaoFabricante".
    std::optional<ReleaseNewsContext> context;
    // Runs on the main thread after a successful import (the news counter).
    std::function<void()> onImported;
    // Runs on the main thread when the run ends, whatever its outcome (tests wait on it).
    std::function<void(ReleaseNewsOutcome)> onFinished;
};

// Starts the import thread (TThreadVersoes): it frees itself when it ends and is stopped when
// the application quits. A failure to start is logged. Returns false when it did not start.
bool startReleaseNews(ReleaseNewsOptions options = {});

// Whether the user holds the news routine ("Principal", 6, 12) in the company. Throws DbError.
bool UsuarioAcessaNovidades(db::Database &db, int company, int user);

// Versions of the company the user has not read; -1 when the company has no news at all.
// Throws DbError.
int ContadorNovidades(db::Database &db, int company, int user);

// The news icon's picture for a count: -1 (none) below 0, the count up to 10, 10 beyond.
int ImagemContadorNovidades(int count);

} // namespace tarvo::shell
