#pragma once

// Shared set-up of the shell window tests: cheap password hashes, the scripted message boxes,
// and a clean application context and connection state before and after each test.

#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_splash_screen.h"
#include "shell/ui/tf_kelm.h"

#include <gtest/gtest.h>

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

} // namespace tarvo::shell::testing
