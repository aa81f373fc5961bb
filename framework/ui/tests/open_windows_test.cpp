/*
 * Exercises what the user sees when the database connection comes back and when an exception
 * escapes to the application. The closing tests open real windows, call the closer directly or
 * through the connection manager, and check which windows remain and what was said. The exception
 * tests hand exception pointers to the application's handler, from the main thread and from a
 * worker. The manager is used through static calls, so the test that installs the closer resets it
 * before and after.
 */
#include "framework/core/errors.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/frm_ry_process_loader.h"
#include "framework/ui/open_windows.h"
#include "framework/ui/tarvo_application.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace open_windows_test {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Q_OBJECT gives this class its own name in the metaobject instead of QMainWindow's. The window is
// expected to stay open while its MDI area is emptied.
class TF_kelm : public QMainWindow {
    Q_OBJECT
public:
    TF_kelm() : area(new QMdiArea(this)) { setCentralWidget(area); }
    QMdiArea *area;
};

class TfrmDestaca : public QWidget {
    Q_OBJECT
};

// A routine window whose close handler would refuse: unsaved changes.
class TfrmRotinaComAlteracoes : public QWidget {
    Q_OBJECT
public:
    // The counter is kept by reference, so the int has to outlive the window.
    explicit TfrmRotinaComAlteracoes(int &refusals) : refusals_(refusals) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // An ignored close event makes close() return false and keeps the window open; the count
        // shows whether the handler ran at all.
        ++refusals_;
        event->ignore();
    }

private:
    int &refusals_;
};

const QString reconnectedInfo =
    s("A conexão com o banco de dados foi reestabelecida com sucesso!\n\n"
      "Todas as janelas abertas serão fechadas e as alterações não salvas antes da perda de "
      "conexão infelizmente serão perdidas.");

} // namespace open_windows_test

using namespace open_windows_test;

TEST(TRyConnectionManagerWindows, RoutineWindowsCloseWithoutAskingAndKeptOnesStay)
{
    ScriptedMessages boxes;
    TF_kelm mainWindow;
    mainWindow.show();
    int refusals = 0;
    // QPointers turn null on destruction, so the later checks can tell a deleted window from a
    // hidden one.
    QPointer<QWidget> stubborn = new TfrmRotinaComAlteracoes(refusals);
    QPointer<QMdiSubWindow> stubbornSub = mainWindow.area->addSubWindow(stubborn);
    stubbornSub->show();
    QPointer<QMdiSubWindow> plainSub = mainWindow.area->addSubWindow(new QWidget);
    plainSub->show();
    // Owned by the test, so the closer may hide this window but must not delete it.
    auto standalone = std::make_unique<TfrmRotinaComAlteracoes>(refusals);
    standalone->show();
    QDialog dialog(&mainWindow);
    dialog.setModal(true);
    dialog.show();
    TfrmDestaca highlight;
    highlight.show();
    ui::TfrmRyProcessLoader loader;
    loader.showLoader(s("Aguardando"), 0);

    ui::CloseOpenWindows();
    // No event loop runs here, so deletions requested with deleteLater() have to be dispatched
    // before the null checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(boxes.texts(), QStringList{reconnectedInfo});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(refusals, 0); // no close handler had a say
    EXPECT_TRUE(stubborn.isNull());
    EXPECT_TRUE(stubbornSub.isNull());
    EXPECT_TRUE(plainSub.isNull());
    EXPECT_TRUE(mainWindow.area->subWindowList().isEmpty());
    EXPECT_FALSE(standalone->isVisible());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(highlight.isVisible());
    EXPECT_TRUE(loader.isVisible());

    // The window's own handler is back once the reconnection is over.
    standalone->show();
    // The handler was bypassed only during the closing: now it refuses again, and the count goes
    // from 0 to 1.
    EXPECT_FALSE(standalone->close());
    EXPECT_EQ(refusals, 1);
    loader.hideLoader();
}

TEST(TRyConnectionManagerWindows, NothingIsSaidWhenNoWindowIsOpen)
{
    ScriptedMessages boxes;
    ui::CloseOpenWindows();
    EXPECT_TRUE(boxes.empty());
}

TEST(TRyConnectionManagerWindows, TheManagerClosesThroughTheInstalledCloser)
{
    // Keeps a closer installed earlier from running in the first call below, which must leave the
    // window open.
    db::TRyConnectionManager::Reset();
    ScriptedMessages boxes;
    QWidget routine;
    routine.show();
    db::TRyConnectionManager::CloseOpenWindows(); // nothing installed yet
    EXPECT_TRUE(routine.isVisible());
    ui::installOpenWindowsCloser();
    db::TRyConnectionManager::CloseOpenWindows();
    EXPECT_FALSE(routine.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{reconnectedInfo});
    db::TRyConnectionManager::Reset();
}

TEST(TRyConnectionManagerApplicationHook, EscapedExceptionsReachTheHandler)
{
    ScriptedMessages boxes;
    ui::TarvoApplication::handleEscapedException(
        std::make_exception_ptr(Error(s("Valor inválido."))));
    // An int carries no message, so the handler falls back to its text for unknown errors.
    ui::TarvoApplication::handleEscapedException(std::make_exception_ptr(42));
    EXPECT_EQ(boxes.texts(), (QStringList{s("Erro durante a execução:\nValor inválido."),
                                          s("Erro durante a execução:\nErro desconhecido.")}));
}

TEST(TRyConnectionManagerApplicationHook, AnExceptionOfAnotherThreadIsHandledOnTheMainThread)
{
    ScriptedMessages boxes;
    std::thread worker([] {
        ui::TarvoApplication::handleEscapedException(
            std::make_exception_ptr(Error(s("Falha no processamento."))));
    });
    // The handler has returned once the worker is joined, so the empty boxes show that it queued
    // the message instead of showing it in the worker.
    worker.join();
    EXPECT_TRUE(boxes.empty());
    // Delivers the queued call to qApp on the main thread, as no event loop does it here.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    EXPECT_EQ(boxes.texts(), QStringList{s("Erro durante a execução:\nFalha no processamento.")});
}

#include "open_windows_test.moc"
