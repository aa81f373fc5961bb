#include "framework/core/process_loader.h"
#include "framework/ui/frm_ry_process_loader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using LoaderWindow = tarvo::ui::TfrmRyProcessLoader;
using Loader = tarvo::TfrmRyProcessLoader;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

QLabel *message(const LoaderWindow &w) { return w.findChild<QLabel *>(s("lblMessage")); }
QProgressBar *progress(const LoaderWindow &w)
{
    return w.findChild<QProgressBar *>(s("pbProgress"));
}

bool anyLoaderShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<LoaderWindow *>(w) && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

TEST(TfrmRyProcessLoader, ControlsAsDesigned)
{
    LoaderWindow w;
    EXPECT_EQ(w.windowTitle(), s("Aguarde, processando..."));
    EXPECT_EQ(w.size(), QSize(439, 72));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_NE(message(w), nullptr);
    ASSERT_NE(progress(w), nullptr);
    EXPECT_EQ(message(w)->geometry(), QRect(7, 8, 425, 30));
    EXPECT_EQ(message(w)->text(), s("Processando..."));
    EXPECT_TRUE(message(w)->wordWrap());
    EXPECT_EQ(message(w)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(progress(w)->geometry(), QRect(7, 44, 425, 17));
}

TEST(TfrmRyProcessLoader, TheBarShowsOnlyWithAMaximum)
{
    LoaderWindow w;
    w.showLoader(s("Gerando o arquivo..."), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(message(w)->text(), s("Gerando o arquivo..."));
    EXPECT_TRUE(progress(w)->isHidden());
    EXPECT_EQ(message(w)->geometry(), QRect(7, 21, 425, 30)); // centred in the client area

    w.showLoader(s("Importando notas..."), 12);
    EXPECT_FALSE(progress(w)->isHidden());
    EXPECT_EQ(progress(w)->maximum(), 12);
    EXPECT_EQ(progress(w)->value(), 0);
    EXPECT_EQ(message(w)->geometry(), QRect(7, 8, 425, 30));
    w.hideLoader();
}

TEST(TfrmRyProcessLoader, StepProgressNeverPassesTheMaximum)
{
    LoaderWindow w;
    w.showLoader(s("Processando itens..."), 5);
    const struct {
        int steps;
        int position;
    } cases[] = {{1, 1}, {3, 4}, {2, 5}, {10, 5}, {0, 5}};
    for (const auto &c : cases) {
        w.stepProgress(c.steps);
        EXPECT_EQ(progress(w)->value(), c.position) << "after " << c.steps;
    }
    w.showLoader(s("De novo"), 3); // a new maximum starts from 0
    EXPECT_EQ(progress(w)->value(), 0);
    w.stepProgress(7);
    EXPECT_EQ(progress(w)->value(), 3);
    w.hideLoader();
}

TEST(TfrmRyProcessLoader, CloseIsRefusedUntilHidden)
{
    LoaderWindow w;
    w.showLoader(s("Aguarde"), 0);
    EXPECT_FALSE(w.close());
    QCloseEvent systemClose;
    QApplication::sendEvent(&w, &systemClose);
    EXPECT_FALSE(systemClose.isAccepted());
    EXPECT_TRUE(w.isVisible());

    w.hideLoader();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.mayClose());
    EXPECT_TRUE(w.close());

    w.showLoader(s("Aguarde"), 0); // showing again takes the permission back
    EXPECT_FALSE(w.mayClose());
    EXPECT_FALSE(w.close());
    w.hideLoader();
}

TEST(TfrmRyProcessLoader, ClassCallsShowNothingWithoutAWindowInstalled)
{
    tarvo::installProcessLoaderPresenter(nullptr);
    Loader::ShowLoader(s("Sem janela"), 3);
    Loader::StepProgress(1);
    EXPECT_FALSE(anyLoaderShown());
    Loader::HideLoader();
}

TEST(TfrmRyProcessLoader, ClassCallsDriveTheProgramsWindow)
{
    tarvo::ui::installProcessLoaderWindow();
    Loader::ShowLoaderCaption(s("Aguardando uma resposta do banco de dados..."), QString());
    ASSERT_TRUE(LoaderWindow::exists());
    LoaderWindow *w = LoaderWindow::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_TRUE(progress(*w)->isHidden());

    Loader::ShowLoader(s("Etapa 1"), 4);
    Loader::StepProgress(3);
    Loader::StepProgress();
    Loader::StepProgress(2);
    EXPECT_EQ(progress(*w)->value(), 4);
    EXPECT_EQ(LoaderWindow::instance(), w); // one window for the whole program

    Loader::HideLoader();
    EXPECT_FALSE(w->isVisible());
    Loader::CloseLoader();
    EXPECT_FALSE(w->isVisible());
    tarvo::installProcessLoaderPresenter(nullptr);
}
