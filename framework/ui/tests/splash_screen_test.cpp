#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/ui/ry_splash_screen.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::db::TRyConnectionConfig;
using tarvo::db::TRyIniParameters;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void writeAnimateSplash(bool animate)
{
    TRyIniParameters p;
    TRyConnectionConfig::ReadIniFile(p);
    p.AnimateSplash = animate;
    TRyConnectionConfig::WriteIniFile(p);
    TRyConnectionConfig::ResetCache();
}

QTimer *animationTimer(TRySplashScreen &splash)
{
    return splash.findChild<QTimer *>(s("tmrAnimate"));
}

qint64 shownPixmapKey(TRySplashScreen &splash)
{
    return splash.findChild<QLabel *>(s("imgShow"))->pixmap().cacheKey();
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, local, QPointF(global),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class TRySplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean()
    {
        TRySplashScreen::DestroySplash();
        QFile::remove(TRyConnectionConfig::IniFilePath());
        TRyConnectionConfig::ResetCache();
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST_F(TRySplashScreenTest, WithoutAnimationShowsTheFirstLoopFrameForGood)
{
    writeAnimateSplash(false);
    TRySplashScreen splash;
    EXPECT_FALSE(animationTimer(splash)->isActive());
    EXPECT_EQ(splash.ShownFrame(), s("ImgLoop001"));
    EXPECT_EQ(shownPixmapKey(splash), splash.Frame(s("imgloop001")).cacheKey());
}

TEST_F(TRySplashScreenTest, AnimationRunsTheStartFramesThenLoops)
{
    writeAnimateSplash(true);
    TRySplashScreen splash;
    QTimer *timer = animationTimer(splash);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    timer->stop(); // the test steps the animation itself

    QStringList shown;
    for (int tick = 1; tick <= 23; ++tick) {
        splash.Animate();
        shown << splash.ShownFrame();
    }
    EXPECT_EQ(shown[0], s("ImgStart001"));
    EXPECT_EQ(shown[13], s("ImgStart014"));
    EXPECT_EQ(shown[14], s("ImgLoop001"));
    EXPECT_EQ(shown[21], s("ImgLoop008"));
    EXPECT_EQ(shown[22], s("ImgLoop001"));
    EXPECT_EQ(shownPixmapKey(splash), splash.Frame(s("IMGLOOP001")).cacheKey());
}

TEST_F(TRySplashScreenTest, MissingSettingsAnimate)
{
    TRySplashScreen splash;
    EXPECT_TRUE(animationTimer(splash)->isActive());
}

TEST_F(TRySplashScreenTest, FramesCarryTheVersion)
{
    writeAnimateSplash(false);
    TRySplashScreen splash;
    EXPECT_EQ(TRySplashScreen::VersionText(), s("Tarvo versão ") + s(TARVO_VERSION) + s(".0"));
    EXPECT_EQ(splash.size(), QSize(700, 393));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);

    auto *label = splash.findChild<QLabel *>(s("lblVersao"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->text(), TRySplashScreen::VersionText());
    EXPECT_EQ(label->geometry().right(), 700 - 4 - 1);

    const QColor grey(Qt::lightGray);
    for (const char *name : {"ImgStart001", "ImgStart014", "ImgLoop005"}) {
        const QImage frame = splash.Frame(s(name)).toImage();
        ASSERT_FALSE(frame.isNull()) << name;
        bool textDrawn = false;
        const QRect area = label->geometry();
        for (int y = area.top(); y <= area.bottom() && !textDrawn; ++y)
            for (int x = area.left(); x <= area.right() && !textDrawn; ++x)
                textDrawn = frame.pixelColor(x, y) == grey;
        EXPECT_TRUE(textDrawn) << name;
    }
    EXPECT_TRUE(splash.Frame(s("ImgLoop009")).isNull());
}

TEST_F(TRySplashScreenTest, ShowHideAndTheProgramsInstance)
{
    EXPECT_FALSE(TRySplashScreen::IsShowing());
    TRySplashScreen::HideSplash(); // nothing to hide yet
    EXPECT_EQ(TRySplashScreen::Instance(), nullptr);

    TRySplashScreen::ShowSplash();
    TRySplashScreen *first = TRySplashScreen::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(TRySplashScreen::IsShowing());
    EXPECT_TRUE(first->isVisible());

    TRySplashScreen::HideSplash();
    EXPECT_FALSE(TRySplashScreen::IsShowing());
    EXPECT_FALSE(first->isVisible());
    TRySplashScreen::ShowSplash();
    EXPECT_EQ(TRySplashScreen::Instance(), first); // hiding keeps it
    EXPECT_TRUE(TRySplashScreen::IsShowing());
}

TEST_F(TRySplashScreenTest, DraggingMovesTheWindowByTheCursorsMovement)
{
    writeAnimateSplash(false);
    TRySplashScreen splash;
    splash.show();
    splash.move(100, 80);
    const QPoint start = splash.pos();
    const QPoint grab = splash.mapToGlobal(QPoint(50, 50));

    sendMouse(&splash, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    sendMouse(&splash, QEvent::MouseMove, grab + QPoint(20, 15), Qt::LeftButton);
    EXPECT_EQ(splash.pos(), start + QPoint(20, 15));
    sendMouse(&splash, QEvent::MouseMove, grab + QPoint(25, 5), Qt::LeftButton);
    EXPECT_EQ(splash.pos(), start + QPoint(25, 5));
    sendMouse(&splash, QEvent::MouseButtonRelease, grab + QPoint(25, 5), Qt::NoButton);
    sendMouse(&splash, QEvent::MouseMove, grab + QPoint(90, 90), Qt::NoButton);
    EXPECT_EQ(splash.pos(), start + QPoint(25, 5));
}
