#include <QApplication>

#include <gtest/gtest.h>

TEST(UiHarness, RunsOffscreen)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
