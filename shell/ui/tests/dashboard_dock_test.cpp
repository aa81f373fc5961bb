// A dashboard docked in the main window: maximised in the area with its unit in the fourth
// status panel, which its closing clears; closing the main window first closes the dashboard.
#include "shell/ui/dashboard_dock.h"
#include "shell_ui_fixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tarvo;
using namespace tarvo::shell;
using namespace tarvo::shell::testing;
using namespace Qt::StringLiterals;

namespace {
class DashboardDock : public ShellUiTest {};
} // namespace

TEST_F(DashboardDock, DockedMaximisedWithItsUnitClearedOnClose)
{
    TF_kelm window;
    auto *dash = new QWidget;
    dash->setProperty("unidade", u"UF_frmDashboardVendas"_s);
    dash->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = window.mdiArea()->addSubWindow(dash);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window.show();
    DocaDashboard(window, u"UF_frmDashboardVendas"_s);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(window.statusPanel(3)->text(), u"UF_frmDashboardVendas"_s);

    TF_kelm::SetDashboardCloser(&FechaDashboardAberto);
    EXPECT_FALSE(window.close()); // the dashboard goes first
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.statusPanel(3)->text().isEmpty());
    EXPECT_FALSE(FechaDashboardAberto(window));
}

TEST_F(DashboardDock, APanelInUseIsLeftAlone)
{
    TF_kelm window;
    window.statusPanel(3)->setText(u"UF_frmDashboardPCP"_s);
    auto *dash = new QWidget;
    dash->setProperty("unidade", u"UF_frmDashboardVendas"_s);
    window.mdiArea()->addSubWindow(dash)->setAttribute(Qt::WA_DeleteOnClose);
    window.show();
    DocaDashboard(window, u"UF_frmDashboardVendas"_s);
    EXPECT_EQ(window.statusPanel(3)->text(), u"UF_frmDashboardPCP"_s);
    delete dash;
    EXPECT_EQ(window.statusPanel(3)->text(), u"UF_frmDashboardPCP"_s);
}
