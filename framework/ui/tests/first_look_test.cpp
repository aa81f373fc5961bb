#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/ui/qt_message_presenter.h"
#include "framework/ui/qt_translations.h"
#include "framework/ui/ry_splash_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::db::TRyConnectionConfig;

namespace {

// What was on screen when the box came up, and the box's answer "No".
struct OnScreen {
    bool boxShown = false;
    QString text;
    QStringList buttons;
    bool splashShowing = true;
};

// Answers the next message box with its "No" button, after noting what the screen shows.
void answerNextBoxWithNo(OnScreen &seen)
{
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.boxShown = true;
        seen.text = box->text();
        seen.splashShowing = TRySplashScreen::IsShowing();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text().remove(u'&');
        box->button(QMessageBox::No)->click();
    });
}

class FirstLookTest : public ::testing::Test {
protected:
    QtMessagePresenter presenter;
    FirstLookTest() { installMessagePresenter(&presenter); }
    ~FirstLookTest() override
    {
        installMessagePresenter(nullptr);
        TRySplashScreen::DestroySplash();
        QFile::remove(TRyConnectionConfig::IniFilePath());
        TRyConnectionConfig::ResetCache();
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

// With Qt's translations loaded, a confirmation's buttons read "Sim" and "Não".
TEST_F(FirstLookTest, AConfirmationsButtonsReadSimAndNao)
{
    ASSERT_TRUE(ui::installQtTranslations());
    OnScreen seen;
    answerNextBoxWithNo(seen);
    EXPECT_FALSE(ConfirmacaoSistema(u"Deseja continuar?"_s));
    ASSERT_TRUE(seen.boxShown);
    EXPECT_EQ(seen.text, u"Deseja continuar?"_s);
    EXPECT_TRUE(seen.buttons.contains(u"Sim"_s)) << seen.buttons.join(u", "_s).toStdString();
    EXPECT_TRUE(seen.buttons.contains(u"Não"_s)) << seen.buttons.join(u", "_s).toStdString();
}

// A database that cannot be reached at start: the question comes up with the splash screen
// gone, not hidden under it.
TEST_F(FirstLookTest, AnUnreachableDatabaseAsksWithNoSplashOnTop)
{
    db::TRyIniParameters settings;
    TRyConnectionConfig::ReadIniFile(settings);
    settings.Driver = db::Engine::Postgres;
    settings.Host = u"127.0.0.1:1"_s;
    settings.Path = u"sem_banco"_s;
    settings.UserName = u"ninguem"_s;
    settings.Loaded = true;
    TRyConnectionConfig::WriteIniFile(settings);
    TRyConnectionConfig::ResetCache();

    TRySplashScreen::ShowSplash();
    ASSERT_TRUE(TRySplashScreen::IsShowing());
    OnScreen seen;
    answerNextBoxWithNo(seen);
    EXPECT_EQ(TRyConnectionConfig::ConfigureConnection(), nullptr);
    ASSERT_TRUE(seen.boxShown);
    EXPECT_TRUE(seen.text.startsWith(u"Não é possível conectar ao Banco de Dados"_s))
        << seen.text.toStdString();
    EXPECT_FALSE(seen.splashShowing);
}
