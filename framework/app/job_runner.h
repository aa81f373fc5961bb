#pragma once

// Long work (tax files, processings, closings, imports) runs as a job: the user sees its
// progress and may cancel it between steps. Rules code describes the work and runs it through
// runJob; the program installs a presenter (framework/ui) that shows the progress dialog, and
// without one (tests, headless tools) the work runs at once on the calling thread.
//
// The work checks JobControl::checkCancel between its steps (documents, products, files);
// cancelling throws JobCancelled out of the work, so an open Transaction rolls back as for any
// failure. A job whose work may run on another thread says so (`conexaoPropria`): it is then
// handed a connection of its own to the same database, opened and closed on that thread.

#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {

// Thrown by JobControl::checkCancel once the user asked to stop.
class JobCancelled final : public std::exception {
public:
    const char *what() const noexcept override { return "job cancelled"; }
};

class JobControl;

// Sees every change of a running job (the progress dialog, tests). Called on the thread that
// runs the work.
class JobObserver {
public:
    virtual ~JobObserver() = default;
    virtual void jobChanged(JobControl &control) = 0;
};

class JobControl {
public:
    explicit JobControl(JobObserver *observer = nullptr) : observer_(observer) {}

    // Any thread: asks the work to stop at its next check.
    void requestCancel() { cancel_.store(true); }
    bool cancelRequested() const { return cancel_.load(); }
    // Between steps: throws JobCancelled when a cancel was asked.
    void checkCancel() const;

    void setStatus(const QString &status);
    // Steps expected in all; 0 while unknown (a busy bar).
    void setMaximum(int maximum);
    void advance(int steps = 1);

    QString status() const;
    int maximum() const { return maximum_.load(); }
    // A line of the work's log, kept in order for the presenter (which shows the lines added
    // since it last looked) and for whoever reads the log when the job ends.
    void addLogLine(const QString &line);
    QStringList logLines() const;
    int position() const { return position_.load(); }

private:
    void changed();

    JobObserver *observer_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> maximum_{0};
    std::atomic<int> position_{0};
    mutable std::mutex statusMutex_;
    QString status_;
    QStringList log_;
};

struct Job {
    QString titulo;
    // The work, given the connection to use and the job's control.
    std::function<void(db::Database &, JobControl &)> trabalho;
    // The connection the caller works on; the work receives it unless it runs elsewhere.
    db::Database *banco = nullptr;
    bool cancelavel = true;
    // The work touches nothing of the main thread but its connection's settings, and may run on
    // a worker thread with a connection of its own (never for in-memory databases, never while
    // the caller's connection has a transaction open).
    bool conexaoPropria = false;
};

struct JobOutcome {
    enum class Estado { Concluido, Cancelado, Falhou };
    Estado estado = Estado::Concluido;
    // The failure's message (DbError, RuleError, any std::exception); empty otherwise.
    QString mensagem;

    bool concluido() const { return estado == Estado::Concluido; }
    bool cancelado() const { return estado == Estado::Cancelado; }
    bool falhou() const { return estado == Estado::Falhou; }
};

// Runs the work on the calling thread with the job's connection, reporting to observer and
// answering cancels made through the control the observer is given.
JobOutcome runJobHere(const Job &job, JobObserver *observer = nullptr);
// The same with a control the caller keeps (to cancel it from elsewhere).
JobOutcome runJobHere(const Job &job, JobControl &control);

// Whether the job may be handed to a worker thread with its own connection.
bool mayRunOnWorker(const Job &job);

// Runs the work as the installed presenter shows it, or here when none is installed. Never
// call it with a transaction open on the caller's connection unless the job's work is meant to
// join it (it then runs here).
JobOutcome runJob(const Job &job);

class JobPresenter {
public:
    virtual ~JobPresenter() = default;
    virtual JobOutcome present(const Job &job) = 0;
};

// Installs the presenter runJob uses from now on (not owned); nullptr removes it.
void installJobPresenter(JobPresenter *presenter);
JobPresenter *jobPresenter();

} // namespace tarvo::jobs
