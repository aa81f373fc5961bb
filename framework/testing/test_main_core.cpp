#include "framework/testing/message_guard.h"
#include "framework/testing/test_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    tarvo::testing::useTemporaryHome();
    tarvo::testing::installTransactionGuard();
    return RUN_ALL_TESTS();
}
