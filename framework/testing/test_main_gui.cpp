#include "framework/testing/golden_file.h"
#include "framework/testing/message_guard.h"
#include "framework/testing/test_home.h"
#include "framework/testing/warning_guard.h"
#include "framework/ui/grid_defaults.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    // Grids look as the program shows them, so window tests see what a clerk sees.
    tarvo::ui::installGridDefaults(app);
    ::testing::InitGoogleTest(&argc, argv);
    tarvo::testing::useTemporaryHome();
    tarvo::testing::installTransactionGuard();
    tarvo::testing::installUnknownFieldGuard();
    tarvo::testing::namePageImagesAfterTests();
    return RUN_ALL_TESTS();
}
