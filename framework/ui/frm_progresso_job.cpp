#include "framework/ui/frm_progresso_job.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace tarvo::ui {

using namespace Qt::StringLiterals;

TfrmProgressoJob::TfrmProgressoJob(const QString &titulo, bool cancelavel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblStatus_(new QLabel(this)), pbProgresso_(new QProgressBar(this)),
      btnCancelar_(new QPushButton(u"Cancelar"_s, this))
{
    setObjectName(u"frmProgressoJob"_s);
    setWindowTitle(titulo.isEmpty() ? u"Aguarde, processando..."_s : titulo);
    setModal(true);
    setFixedWidth(460);
    lblStatus_->setObjectName(u"lblStatus"_s);
    lblStatus_->setWordWrap(true);
    lblStatus_->setText(u"Processando..."_s);
    pbProgresso_->setObjectName(u"pbProgresso"_s);
    pbProgresso_->setRange(0, 0);
    btnCancelar_->setObjectName(u"btnCancelar"_s);
    btnCancelar_->setVisible(cancelavel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus_);
    layout->addWidget(pbProgresso_);
    layout->addWidget(btnCancelar_, 0, Qt::AlignRight);
    connect(btnCancelar_, &QPushButton::clicked, this, &TfrmProgressoJob::pedeCancelamento);
}

void TfrmProgressoJob::mostra(const jobs::JobControl &control)
{
    const QString status = control.status();
    if (!status.isEmpty())
        lblStatus_->setText(status);
    const int maximum = control.maximum();
    pbProgresso_->setRange(0, maximum);
    if (maximum > 0)
        pbProgresso_->setValue(qMin(control.position(), maximum));
}

void TfrmProgressoJob::pedeCancelamento()
{
    if (!control_)
        return;
    control_->requestCancel();
    btnCancelar_->setEnabled(false);
    lblStatus_->setText(u"Cancelando..."_s);
}

void TfrmProgressoJob::closeEvent(QCloseEvent *event)
{
    if (podeFechar_) {
        event->accept();
        return;
    }
    event->ignore();
    if (btnCancelar_->isVisible())
        pedeCancelamento();
}

void TfrmProgressoJob::reject()
{
    // Escape cancels like the button; the dialog goes only when the work has stopped.
    if (podeFechar_)
        QDialog::reject();
    else if (btnCancelar_->isVisible())
        pedeCancelamento();
}

namespace {

// Main thread: repaints at most every 50 ms and lets "Cancelar" be clicked.
class PumpingObserver final : public jobs::JobObserver {
public:
    explicit PumpingObserver(TfrmProgressoJob &dialog) : dialog_(dialog) { clock_.start(); }
    void jobChanged(jobs::JobControl &control) override
    {
        if (clock_.elapsed() < 50)
            return;
        clock_.restart();
        dialog_.mostra(control);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    TfrmProgressoJob &dialog_;
    QElapsedTimer clock_;
};

// Worker thread: hands the figures to the dialog on the main thread.
class QueuedObserver final : public jobs::JobObserver {
public:
    explicit QueuedObserver(TfrmProgressoJob &dialog) : dialog_(&dialog) {}
    void jobChanged(jobs::JobControl &control) override
    {
        QPointer<TfrmProgressoJob> dialog = dialog_;
        jobs::JobControl *shown = &control;
        QMetaObject::invokeMethod(
            dialog_.data(),
            [dialog, shown] {
                if (dialog)
                    dialog->mostra(*shown);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<TfrmProgressoJob> dialog_;
};

} // namespace

jobs::JobOutcome JobProgressPresenter::present(const jobs::Job &job)
{
    TfrmProgressoJob dialog(job.titulo, job.cancelavel, QApplication::activeWindow());
    jobs::JobOutcome outcome;
    if (jobs::mayRunOnWorker(job)) {
        QueuedObserver observer(dialog);
        jobs::JobControl control(&observer);
        dialog.setControl(&control);
        const db::ConnectionSettings settings = job.banco->settings();
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                auto own = db::Database::open(settings, u"job"_s);
                jobs::Job here = job;
                here.banco = own.get();
                outcome = jobs::runJobHere(here, control);
            } catch (const std::exception &e) {
                outcome.estado = jobs::JobOutcome::Estado::Falhou;
                outcome.mensagem = errorMessage(e);
            }
        }));
        QObject::connect(worker.get(), &QThread::finished, &dialog, [&dialog] {
            dialog.permiteFechar();
            dialog.accept();
        });
        worker->start();
        dialog.exec();
        worker->wait();
        // The queued repaints still pending name the control, which ends here.
        QCoreApplication::removePostedEvents(&dialog);
        return outcome;
    }
    PumpingObserver observer(dialog);
    jobs::JobControl control(&observer);
    dialog.setControl(&control);
    dialog.show();
    QCoreApplication::processEvents();
    outcome = jobs::runJobHere(job, control);
    dialog.permiteFechar();
    dialog.close();
    return outcome;
}

void installJobProgressWindow()
{
    static JobProgressPresenter presenter;
    jobs::installJobPresenter(&presenter);
}

} // namespace tarvo::ui
