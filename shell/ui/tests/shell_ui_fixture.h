#pragma once

// Shared set-up of the shell window tests: cheap password hashes, the scripted message boxes,
// and a clean application context and connection state before and after each test.

#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_splash_screen.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "shell/main_menu_catalogue.h"
#include "shell/tdm_kelm.h"
#include "shell/ui/frm_acesso.h"
#include "shell/ui/mdi_window_opener.h"
#include "shell/ui/placeholders.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/tf_kelm.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::shell::testing {

using namespace Qt::StringLiterals;

class ShellUiTest : public ::testing::Test {
protected:
    tarvo::testing::ScriptedMessages boxes;

    ShellUiTest()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        reset();
    }
    ~ShellUiTest() override
    {
        TF_kelm::SetLoginStep({});
        TF_kelm::SetMenuBuilder({});
        TF_kelm::SetDashboardCloser({});
        TRySplashScreen::DestroySplash();
        reset();
    }

    static void reset()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyConnectionManager::Reset();
        db::TRyConnectionConfig::ResetCache();
    }
};

// The program's main window as a clerk opens it: the login typing `senha`, the windows opened
// in its main area, every menu row's class registered first as the placeholder so that what the
// program registers itself takes over (doubles other tests registered give way).
struct ProgramaAberto {
    std::unique_ptr<TF_kelm> window;
    std::unique_ptr<MdiWindowOpener> opener;

    explicit ProgramaAberto(const QString &senha)
    {
        TF_kelm::SetLoginStep([senha](Tdm_kelm &dm) {
            TfrmAcesso form(dm);
            form.show();
            form.edtSenha()->setText(senha);
            form.btnOkClick();
            return form.result() == QDialog::Accepted;
        });
        window = std::make_unique<TF_kelm>();
        opener = std::make_unique<MdiWindowOpener>(window->mdiArea());
        ui::installWindowOpener(opener.get());
        for (const QString &name : ClassesDosMenus())
            registerFormClass(name, [name] { return new TfrmRotinaIndisponivel(name); });
        registerProgramWindows(*window);
    }
};

} // namespace tarvo::shell::testing
