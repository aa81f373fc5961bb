#include "shell/ui/frm_tarvo_web.h"
#include "shell_ui_fixture.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace tarvo::shell::testing {
namespace {

class TarvoWebTest : public ShellUiTest {
protected:
    TarvoWebTest()
    {
        window.show();
        TfrmTarvoWeb::SetOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    ~TarvoWebTest() override { TfrmTarvoWeb::SetOpener({}); }

    QStringList pageCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < window.menuPages()->count(); ++i)
            captions.append(window.menuPages()->tabText(i));
        return captions;
    }

    TF_kelm window;
    QList<QUrl> opened;
};

TEST_F(TarvoWebTest, OpeningTwiceReusesTheWindowAndOpensThePageAgain)
{
    TfrmTarvoWeb *first = TfrmTarvoWeb::Abre(window, u"https://portal.example.com/a"_s);
    TfrmTarvoWeb *second = TfrmTarvoWeb::Abre(window, u"https://portal.example.com/b"_s);
    EXPECT_EQ(first, second);
    EXPECT_EQ(TfrmTarvoWeb::instance(), first);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(u"https://portal.example.com/a"_s),
                                   QUrl(u"https://portal.example.com/b"_s)}));
    EXPECT_EQ(first->windowTitle(), u":: Tarvo - WEB ::"_s);
    EXPECT_EQ(first->Endereco(), u"https://portal.example.com/b"_s);
    EXPECT_TRUE(first->isVisible());
    // Embedded: it covers the main window's client area.
    EXPECT_EQ(first->parentWidget(), window.centralWidget());
    EXPECT_EQ(first->geometry(), window.centralWidget()->rect());
}

TEST_F(TarvoWebTest, OnlyHttpAndHttpsAddressesOpen)
{
    for (const QString &address : {u"file:///etc/passwd"_s, u"javascript:alert(1)"_s,
                                   u"ftp://portal.example.com"_s, u""_s}) {
        boxes.clear();
        TfrmTarvoWeb::Abre(window, address);
        ASSERT_EQ(boxes.count(), 1) << address.toStdString();
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    }
    EXPECT_TRUE(opened.isEmpty());
    TfrmTarvoWeb::Abre(window, u"http://portal.example.com"_s);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(TarvoWebTest, WhileOpenTheMenuPagesLoseTheirAccelerators)
{
    const QStringList withKeys{u"&Clássico"_s, u"&Aprimorado"_s, u"&Rápido"_s};
    EXPECT_EQ(pageCaptions(), withKeys);
    TfrmTarvoWeb *form = TfrmTarvoWeb::Abre(window, u"https://portal.example.com"_s);
    EXPECT_EQ(pageCaptions(), (QStringList{u"Clássico"_s, u"Aprimorado"_s, u"Rápido"_s}));
    form->actFechar()->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(TfrmTarvoWeb::instance(), form); // closing hides; the window is kept
    EXPECT_EQ(pageCaptions(), withKeys);
}

TEST_F(TarvoWebTest, FullScreenLetsTheWindowOutAndBackIn)
{
    TfrmTarvoWeb *form = TfrmTarvoWeb::Abre(window, u"https://portal.example.com"_s);
    EXPECT_EQ(form->tlbExpandirTela1()->text(), u"Tela cheia"_s);

    form->tlbExpandirTela1Click();
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tlbExpandirTela1()->text(), u"Diminuir"_s);

    form->tlbExpandirTela1Click();
    EXPECT_EQ(form->parentWidget(), window.centralWidget());
    EXPECT_FALSE(form->isWindow());
    EXPECT_EQ(form->tlbExpandirTela1()->text(), u"Tela cheia"_s);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace tarvo::shell::testing
