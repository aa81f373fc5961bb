#pragma once

// The progress dialog of a long job: its title, the step being done, a bar and "Cancelar".
// Installed as the job presenter, it runs the work on a worker thread with its own connection
// when the job allows it, else on the main thread, keeping the window painted between steps.

#include "framework/app/job_runner.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvo::ui {

class TfrmProgressoJob final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgressoJob(const QString &titulo, bool cancelavel, QWidget *parent = nullptr);

    // Shows the control's figures; main thread only.
    void mostra(const jobs::JobControl &control);
    // "Cancelar" and the window's close ask the work to stop; the window stays until it has.
    void setControl(jobs::JobControl *control) { control_ = control; }
    void permiteFechar() { podeFechar_ = true; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void pedeCancelamento();

    QLabel *lblStatus_;
    QProgressBar *pbProgresso_;
    QPushButton *btnCancelar_;
    jobs::JobControl *control_ = nullptr;
    bool podeFechar_ = false;
};

class JobProgressPresenter final : public jobs::JobPresenter {
public:
    jobs::JobOutcome present(const jobs::Job &job) override;
};

// Makes jobs::runJob show the progress dialog.
void installJobProgressWindow();

} // namespace tarvo::ui
