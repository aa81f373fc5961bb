/*
 * Changes the main window's header colours, logo and menu style through the service that routine
 * windows use, and reads the result from the widgets. The window is then destroyed, after which
 * the same kind of call must do no harm.
 */
#include "shell_ui_fixture.h"

#include "framework/ui/main_window_service.h"

#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBox>

using namespace tarvo;
using namespace tarvo::shell;
using namespace tarvo::shell::testing;

namespace {

class MainWindowServiceTest : public ShellUiTest {};

} // namespace

// Routine windows reach the header and the navigation bars only through the service the main
// window installs, and nothing once it is gone.
TEST_F(MainWindowServiceTest, TheMainWindowTakesColoursLogoAndMenuStyleFromRoutineWindows)
{
    auto window = std::make_unique<TF_kelm>();
    ui::MainWindowService &service = ui::mainWindowService();
    auto *header = window->findChild<QFrame *>(u"Panel2"_s);
    ASSERT_NE(header, nullptr);

    // The text holds blue, green and red in that order: F3, 96, 21 becomes #2196f3.
    service.aplicaCoresCabecalho(u"$00F39621"_s, u"clBlack"_s);
    EXPECT_TRUE(header->styleSheet().contains(u"#2196f3"_s)) << header->styleSheet().toStdString();
    EXPECT_TRUE(header->styleSheet().contains(u"#000000"_s));
    // A text that is no colour keeps the default.
    service.aplicaCoresCabecalho(u"nada"_s, QString());
    EXPECT_TRUE(header->styleSheet().contains(u"#2f4f6f"_s));

    auto *logo = window->findChild<QLabel *>(u"logoCliente"_s);
    ASSERT_NE(logo, nullptr);
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(u"logo.png"_s)));
    service.aplicaLogo(dir.filePath(u"logo.png"_s));
    EXPECT_FALSE(logo->isHidden());
    // A file that does not exist hides the logo shown a moment ago.
    service.aplicaLogo(dir.filePath(u"falta.png"_s));
    EXPECT_TRUE(logo->isHidden());

    service.aplicaEstiloMenu(3);
    EXPECT_FALSE(window->navigationBar()->styleSheet().isEmpty());
    // Style 15 clears the style sheet that style 3 had set.
    service.aplicaEstiloMenu(15);
    EXPECT_TRUE(window->navigationBar()->styleSheet().isEmpty());

    window.reset();
    // Asks for the service again, since the reference above was obtained while the window lived.
    EXPECT_NO_FATAL_FAILURE(ui::mainWindowService().aplicaEstiloMenu(3));
}
