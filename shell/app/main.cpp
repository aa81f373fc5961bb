// The program: Tarvo's entry. Options: --home DIR (the home folder; the default is the
// user's own).

#include "framework/app/audit_log.h"
#include "framework/app/context_loader.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_config_db.h"
#include "framework/ui/frm_progresso_job.h"
#include "framework/ui/frm_ry_process_loader.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/open_windows.h"
#include "framework/ui/qt_message_presenter.h"
#include "framework/ui/ry_splash_screen.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/aviso_alertas.h"
#include "shell/ui/frm_novidades_contador.h"
#include "shell/ui/main_tools.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/habilitacao_afv.h"
#include "shell/ui/menu_hookup.h"
#include "shell/ui/program_formats.h"
#include "shell/ui/program_setup.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/sefaz_status.h"
#include "shell/ui/tf_kelm.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace tarvo;

    ui::TarvoApplication application(argc, argv);
    shell::configuraAplicacao();

    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--home") && i + 1 < arguments.size()) {
            const QString home = QDir(arguments.at(++i)).absolutePath();
            QDir().mkpath(home);
            setHomeFolder(home);
        } else {
            std::fprintf(stderr, "Uso: tarvo [--home PASTA]\n");
            return 2;
        }
    }

    // What the home folder holds (database, keys, settings, fiscal files) is the user's alone.
    shell::protectHomeFolder();

    QtMessagePresenter messages;
    installMessagePresenter(&messages);
    TfrmConfigDBPresenter configForm;
    db::installConfigFormPresenter(&configForm);
    ui::installProcessLoaderWindow();
    ui::installJobProgressWindow();
    ui::installOpenWindowsCloser();
    app::installContextLoader();
    app::registerRightsRoutines();
    app::registerUsageLogRoutines();
    app::registerAuditRoutines();
    shell::registerSchemas();
    shell::installMenuDispatch();
    shell::MainTools::SetVerificaAcessoNovidades(
        [](shell::TF_kelm &window) { shell::VerificaAcessoNovidades(window); });
    shell::MainTools::SetVerificaHabilitacaoAfv(&shell::VerificaHabilitacaoAfv);
    shell::MainTools::SetControlaStatusSEFAZ(
        [](shell::TF_kelm &window) { shell::ControlaStatusSEFAZ(window); });
    shell::InstalaAvisoAlertas();
    ui::TfrmTempManut::setHelpOpener([](QWidget &window) { TfrmTemplateAjuda::ShowHelp(&window); });

    // Brazilian formats whatever the system's locale (a C or English one included).
    if (!shell::useBrazilianFormats())
        return 1;

    if (shell::isFirstStart() && !shell::runFirstStart(stdin, stdout, stderr))
        return 1;

    TRySplashScreen::ShowSplash();
    int result = 1;
    {
        shell::TF_kelm mainWindow;
        shell::MdiWindowOpener opener(mainWindow.mdiArea());
        ui::installWindowOpener(&opener);
        shell::registerProgramWindows(mainWindow);
        // What escapes an event handler is caught by the application's notify; this catches what
        // a start or an exit step outside the event loop throws, so that it is shown (a lost
        // connection as the reconnection question) instead of aborting the process.
        try {
            const bool started = mainWindow.FormShow();
            TRySplashScreen::HideSplash();
            if (started) {
                mainWindow.showMaximized();
                result = QApplication::exec();
            }
        } catch (const std::exception &e) {
            TRySplashScreen::HideSplash();
            db::TRyConnectionManager::HandleException(e);
        }
        ui::installWindowOpener(nullptr);
    }
    TRySplashScreen::DestroySplash();
    installMessagePresenter(nullptr);
    return result;
}
