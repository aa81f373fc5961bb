#pragma once

// The IBPT tax-burden table update: downloads the package of the current tables from the
// company's address, unpacks it, reads the file of every state where the company group has a
// branch and loads the rows into NF_IBPTAX, recording each run in NF_IBPTAX_REGISTRA_ATUALIZACAO
// so that two workstations do not update at the same time. A run goes on a worker thread with
// the module's own connection, opened on that thread; it touches no window and shows no dialog:
// its outcome stays in the status record, which the tax-table window shows.

#include "framework/core/errors.h"
#include "framework/core/http_client.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The module's status record, handed to its listeners.
struct TStatusAtualizacaoIBPTAX {
    int estadoExecucao = 1; // 1 idle, 2 running
    int indiceImagem = 0;   // 0 neutral, 2 working, 3 success, 4 error, 5 cleared
    QVariant imagem;        // the picture of that index, from the installed picture source
    int fase = 0;           // 0 none, 1 download, 2 reading tables, 3 inserting
    QString mensagem;
    int progressoMaximo = 100;
    int progressoPosicao = 0;
};

// One row read from the state files (the in-memory table tmpIBPTAX).
struct TmpIBPTAXRow {
    QString ncm;
    int excecao = 0;
    QString tabela;
    std::optional<double> federalNacional;
    std::optional<double> federalImportado;
    std::optional<double> estadual;
    std::optional<double> municipal;
    QString versao;
    QString descricao;
    QString uf;
    QDateTime vigenciaInicio;
    QDateTime vigenciaFim;
    int numRows = 0;
};

struct TdmAtualizacaoIBPTAXOptions {
    // Opens the module's connection on the calling thread (default: a new connection with the
    // main connection's settings).
    std::function<std::unique_ptr<db::Database>()> openConnection;
    // Default: the application context's current company and user nickname.
    std::optional<int> company;
    std::optional<QString> userNickname;
    // Default: NomeComputador().
    std::optional<QString> station;
    HttpGetOptions http = [] {
        HttpGetOptions o;
        o.timeoutMs = 600000;
        o.maxBodyBytes = qint64(256) * 1024 * 1024;
        return o;
    }();
    // A control row left 'P' longer than this no longer blocks new runs.
    int staleAfterHours = 6;
};

class TdmAtualizacaoIBPTAX {
public:
    // A failure already reported (status, log, control row 'E'); it stops the run.
    class Falha : public Error {
    public:
        using Error::Error;
    };

    explicit TdmAtualizacaoIBPTAX(TdmAtualizacaoIBPTAXOptions options = {});
    // Waits for a run in progress.
    ~TdmAtualizacaoIBPTAX();
    TdmAtualizacaoIBPTAX(const TdmAtualizacaoIBPTAX &) = delete;
    TdmAtualizacaoIBPTAX &operator=(const TdmAtualizacaoIBPTAX &) = delete;

    // One whole run, on the calling thread. Never throws.
    void Executa();
    // Returns once no run is in progress on another thread.
    void AguardaExecucao();

    // Control rows 'P' of the current table version whose final version differs from the
    // latest finished run's, started within the expiry. Throws DbError.
    int ContaProcessosAbertos();

    // The run's steps; each reports its failure (status, log, control row 'E') and throws Falha.
    // They need the run's connection (inside Executa).
    QStringList BaixaArquivos();
    void InsereDados();
    void RegistraErro();

    void GravaLog(const QString &message);
    void ReiniciaStatus();
    void NotificaStatus();

    // A copy of the status record (any thread).
    TStatusAtualizacaoIBPTAX Status() const;
    // The rows read by the last run.
    const QList<TmpIBPTAXRow> &tmpIBPTAX() const { return tmpIBPTAX_; }
    int IdControle() const { return idControle_; }

    // Listeners; called on the run's thread.
    std::function<void(const TStatusAtualizacaoIBPTAX &)> OnStatusChanged;
    std::function<void(const TStatusAtualizacaoIBPTAX &)> OnFinished;

    // Where the package is unpacked and where the logs go (under the home folder).
    static QString PastaTrabalho();
    static QString PastaLogs();

    // The picture of a status index (installed by the windows library: the shared image list).
    static void SetStatusPictureSource(std::function<QVariant(int)> source);

private:
    db::Database &db();
    int contaProcessosAbertos(db::Database &db);
    void setStatus(const std::function<void(TStatusAtualizacaoIBPTAX &)> &change);
    // Error handling of a step: status, picture 4, log, notification, control row 'E'.
    void reportaErro(const QString &text);
    [[noreturn]] void falha(const QString &prefix, const QString &original);
    void registraControle(const QString &status, int kind, const QString &finalVersion);
    bool lerArquivos(const QStringList &files);
    void executa();

    TdmAtualizacaoIBPTAXOptions options_;
    int company_ = 0;
    QString user_;
    QString station_;

    std::mutex runMutex_;
    mutable std::mutex statusMutex_;
    TStatusAtualizacaoIBPTAX status_;

    std::atomic<QThread *> runThread_{nullptr};
    std::unique_ptr<db::Database> db_;
    int idControle_ = 0;
    QString ultimaVersao_;
    QString ultimaFalha_;
    QList<TmpIBPTAXRow> tmpIBPTAX_;
};

// The global module, created on first use (no owner) and freed when the application ends.
TdmAtualizacaoIBPTAX &CriaDmAtualizacaoIBPTAX(TdmAtualizacaoIBPTAXOptions options = {});
// Frees the global module, waiting for a run in progress (tests; the application's end).
void LiberaDmAtualizacaoIBPTAX();

// Runs the update once on a worker thread (TRyParallelExec); returns at once.
void ExecutaAtualizacaoIBPTAX();
// Runs already open elsewhere (TdmAtualizacaoIBPTAX::ContaProcessosAbertos). Throws DbError.
int ContaAtualizacoesIBPTAXAbertas();

} // namespace tarvo::invoicing
