#include "framework/testing/golden_file.h"
#include "framework/testing/message_guard.h"
#include "framework/testing/test_home.h"
#include "framework/testing/warning_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Pictures of printed pages (TARVO_PAGE_IMAGES) paint text, which needs a GUI application.
    std::unique_ptr<QCoreApplication> app;
    if (qEnvironmentVariableIsEmpty("TARVO_PAGE_IMAGES")) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    tarvo::testing::useTemporaryHome();
    tarvo::testing::installTransactionGuard();
    tarvo::testing::installUnknownFieldGuard();
    tarvo::testing::namePageImagesAfterTests();
    return RUN_ALL_TESTS();
}
