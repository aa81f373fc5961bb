#include "framework/app/job_runner.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::jobs {

namespace {

JobPresenter *g_presenter = nullptr;

} // namespace

void JobControl::checkCancel() const
{
    if (cancel_.load())
        throw JobCancelled();
}

void JobControl::setStatus(const QString &status)
{
    {
        std::lock_guard lock(statusMutex_);
        status_ = status;
    }
    changed();
}

void JobControl::setMaximum(int maximum)
{
    maximum_.store(maximum < 0 ? 0 : maximum);
    position_.store(0);
    changed();
}

void JobControl::advance(int steps)
{
    const int max = maximum_.load();
    int next = position_.load() + steps;
    if (max > 0 && next > max)
        next = max;
    position_.store(next);
    changed();
}

QString JobControl::status() const
{
    std::lock_guard lock(statusMutex_);
    return status_;
}

void JobControl::addLogLine(const QString &line)
{
    {
        std::lock_guard lock(statusMutex_);
        log_ << line;
    }
    changed();
}

QStringList JobControl::logLines() const
{
    std::lock_guard lock(statusMutex_);
    return log_;
}

void JobControl::changed()
{
    if (observer_)
        observer_->jobChanged(*this);
}

JobOutcome runJobHere(const Job &job, JobObserver *observer)
{
    JobControl control(observer);
    return runJobHere(job, control);
}

JobOutcome runJobHere(const Job &job, JobControl &control)
{
    JobOutcome outcome;
    try {
        if (!job.banco)
            throw Error(QStringLiteral("Rotina sem conexão com o banco de dados."));
        job.trabalho(*job.banco, control);
    } catch (const JobCancelled &) {
        outcome.estado = JobOutcome::Estado::Cancelado;
    } catch (const std::exception &e) {
        outcome.estado = JobOutcome::Estado::Falhou;
        outcome.mensagem = errorMessage(e);
    }
    return outcome;
}

bool mayRunOnWorker(const Job &job)
{
    if (!job.conexaoPropria || !job.banco || job.banco->inTransaction())
        return false;
    const db::ConnectionSettings &settings = job.banco->settings();
    if (settings.engine == db::Engine::Sqlite) {
        const QString file = settings.sqliteFile;
        if (file.isEmpty() || file == QLatin1String(":memory:") ||
            file.contains(QLatin1String("mode=memory")))
            return false;
    }
    return true;
}

JobOutcome runJob(const Job &job)
{
    // A job joining the caller's transaction runs here, where that transaction lives.
    if (g_presenter && !(job.banco && job.banco->inTransaction()))
        return g_presenter->present(job);
    return runJobHere(job);
}

void installJobPresenter(JobPresenter *presenter)
{
    g_presenter = presenter;
}

JobPresenter *jobPresenter()
{
    return g_presenter;
}

} // namespace tarvo::jobs
