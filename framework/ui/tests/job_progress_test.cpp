#include "framework/app/job_runner.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_progresso_job.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QString kSchema = u"CREATE TABLE JOB_PASSO (N INTEGER NOT NULL PRIMARY KEY);"_s;

struct PresenterInstalled {
    PresenterInstalled() { ui::installJobProgressWindow(); }
    ~PresenterInstalled() { jobs::installJobPresenter(nullptr); }
};

} // namespace

TEST(JanelaProgressoJob, AJobThatMayRunElsewhereUsesItsOwnConnection)
{
    TestDatabase t(kSchema);
    PresenterInstalled presenter;
    db::Database *used = nullptr;
    bool onOtherThread = false;
    jobs::Job job;
    job.titulo = u"Processamento"_s;
    job.banco = &t.db();
    job.conexaoPropria = true;
    job.trabalho = [&](db::Database &conn, jobs::JobControl &control) {
        used = &conn;
        onOtherThread = QThread::currentThread() != qApp->thread();
        control.setMaximum(3);
        for (int n = 1; n <= 3; ++n) {
            conn.write(u"INSERT INTO JOB_PASSO (N) VALUES (?)"_s, {n});
            control.advance();
        }
    };
    const jobs::JobOutcome outcome = jobs::runJob(job);
    EXPECT_TRUE(outcome.concluido()) << outcome.mensagem.toStdString();
    EXPECT_TRUE(onOtherThread);
    EXPECT_NE(used, &t.db());
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM JOB_PASSO"_s).toInt(), 3);
}

TEST(JanelaProgressoJob, CancelarStopsAMainThreadJobAndRollsItBack)
{
    TestDatabase t(kSchema);
    PresenterInstalled presenter;
    // Clicks the dialog's button once it is on screen.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<ui::TfrmProgressoJob *>(w); dialog && dialog->isVisible())
                if (auto *button = dialog->findChild<QPushButton *>(u"btnCancelar"_s)) {
                    button->click();
                    clicker.stop();
                }
    });
    clicker.start(20);
    int steps = 0;
    jobs::Job job;
    job.titulo = u"Fechamento"_s;
    job.banco = &t.db();
    job.trabalho = [&](db::Database &conn, jobs::JobControl &control) {
        db::Transaction tx(conn);
        control.setMaximum(1000);
        for (int n = 1; n <= 1000; ++n) {
            control.checkCancel();
            conn.write(u"INSERT INTO JOB_PASSO (N) VALUES (?)"_s, {n});
            ++steps;
            QThread::msleep(5);
            control.advance();
        }
        tx.commit();
    };
    const jobs::JobOutcome outcome = jobs::runJob(job);
    EXPECT_TRUE(outcome.cancelado());
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM JOB_PASSO"_s).toInt(), 0);
}
