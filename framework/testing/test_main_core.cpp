#include "framework/testing/message_guard.h"
#include "framework/testing/test_home.h"
#include "framework/testing/warning_guard.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    tarvo::testing::useTemporaryHome();
    tarvo::testing::installTransactionGuard();
    tarvo::testing::installUnknownFieldGuard();
    return RUN_ALL_TESTS();
}
