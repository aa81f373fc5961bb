#pragma once

// The program as a new user finds it, for the tests that walk its menus: the first start's demo
// database in a home folder of the test's own, every window registered, and the administrator
// logged in to the main window by `login()`. Qt's warnings can be recorded meanwhile.

#include "framework/app/audit_log.h"
#include "framework/testing/warning_guard.h"
#include "framework/app/context_loader.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/ui/window_opener.h"
#include "shell/first_start.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/menu_hookup.h"
#include "shell/ui/program_formats.h"
#include "shell/ui/tf_kelm.h"
#include "shell_ui_fixture.h"

#include <QApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <memory>

namespace tarvo::shell::testing {
namespace {

// Qt's warnings and criticals while the menus run; the offscreen platform's note that it
// cannot raise a top-level window says nothing about the program.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        !text.contains(u"This plugin does not support"_s))
        warnings().append(text);
}

// The program as a new user finds it: the first start's demo database, every window
// registered, the administrator logged in to the main window.
class DemoProgramTest : public ShellUiTest {
protected:
    static QString password() { return u"Senha demo 7"_s; }
    QTemporaryDir home;
    QString previousHome;
    QLocale previousFormats;
    std::unique_ptr<TF_kelm> window;
    std::unique_ptr<MdiWindowOpener> opener;

    DemoProgramTest()
    {
        previousHome = homeFolder();
        setHomeFolder(home.path());
        // What the program registers before its first window.
        app::installContextLoader();
        app::registerRightsRoutines();
        app::registerUsageLogRoutines();
        app::registerAuditRoutines();
        installMenuDispatch();
        // The start's own formats, so the windows show dates and money as a clerk sees them.
        EXPECT_TRUE(useBrazilianFormats());
        createDemoDatabase(password());
        ProgramaAberto programa(password());
        window = std::move(programa.window);
        opener = std::move(programa.opener);
    }
    ~DemoProgramTest() override
    {
        tarvo::testing::installUnknownFieldGuard();
        closeRoutineWindows();
        ui::installWindowOpener(nullptr);
        window.reset();
        opener.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setHomeFolder(previousHome);
        QLocale::setDefault(previousFormats);
    }

    bool login()
    {
        if (!window->FormShow())
            return false;
        window->resize(1280, 800);
        window->show();
        return true;
    }
    db::Database &db() { return window->dm()->Connection(); }

    // Every routine window: the MDI area's sub-windows and the top-level windows beside the
    // main one.
    QList<QWidget *> routineWindows(const QWidget *except = nullptr) const
    {
        QList<QWidget *> found;
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget() != except)
                found << sub->widget();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window.get() && w != except && w->isVisible() &&
                !qobject_cast<QMdiSubWindow *>(w) && w->windowType() != Qt::ToolTip &&
                w->windowType() != Qt::Popup)
                found << w;
        return found;
    }
    void closeRoutineWindows()
    {
        if (!window)
            return;
        window->mdiArea()->closeAllSubWindows();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace
} // namespace tarvo::shell::testing
