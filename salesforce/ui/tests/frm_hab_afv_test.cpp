// The enabling wizard: the download page says there is nothing to fetch and is skipped when
// the check failed at the service; the registration page asks the service's status and ends
// on the final page with the failure's text; the handheld check shows it and answers again.

#include "salesforce/ui/frm_hab_afv.h"

#include "framework/testing/layout_check.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "salesforce/ui/salesforce_windows.h"
#include "salesforce_ui_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Answers the status check with `resposta` while alive.
struct Status {
    explicit Status(QString resposta)
    {
        TfrmHabAFV::ConsultaStatus = [resposta] { return resposta; };
    }
    ~Status() { TfrmHabAFV::ConsultaStatus = nullptr; }
};

// What the modal wizard showed, caught while it runs and closed.
struct Assistente {
    bool visto = false;
    bool downloadPulado = false;
    int depoisDoBemVindo = -1;
    QTimer timer;
    explicit Assistente()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *w = qobject_cast<TfrmHabAFV *>(QApplication::activeModalWidget());
            if (!w)
                return;
            visto = true;
            downloadPulado = w->isSkipped(w->jwipDownConfigPctDll);
            w->goNext();
            depoisDoBemVindo = w->currentId();
            w->reject();
        });
        timer.start();
    }
};

} // namespace

TEST(TfrmHabAFV, TheDownloadPageSaysThereIsNothingToFetchOrIsSkipped)
{
    {
        TfrmHabAFV w(nullptr, true);
        w.show();
        EXPECT_EQ(w.windowTitle(), u":: Habilitação Força de Vendas ::"_s);
        EXPECT_EQ(w.currentId(), w.jwwpBemVindo);
        EXPECT_EQ(w.nextButton()->text(), u"&Avançar >"_s);
        ASSERT_TRUE(w.goNext());
        EXPECT_EQ(w.currentId(), w.jwipDownConfigPctDll);
        EXPECT_EQ(w.lblMsgStatus->text(),
                  u"Biblioteca AFV integrada ao sistema: download não necessário."_s);
        EXPECT_TRUE(w.nextButton()->isEnabled());
        ASSERT_TRUE(w.goNext());
        EXPECT_EQ(w.currentId(), w.jwipRegBiblioAFV);
        // Next only once the status check succeeded.
        EXPECT_FALSE(w.nextButton()->isEnabled());
    }
    TfrmHabAFV w(nullptr, false);
    w.show();
    ASSERT_TRUE(w.goNext());
    EXPECT_EQ(w.currentId(), w.jwipRegBiblioAFV);
}

TEST(TfrmHabAFV, TheRegistrationPageRunsTheStatusCheck)
{
    const struct {
        const char *resposta;
        bool sucesso;
    } casos[] = {{"OK", true}, {"NOTOK", true}, {"", true}, {"Falha", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.resposta);
        Status status(QString::fromLatin1(caso.resposta));
        TfrmHabAFV w(nullptr, false);
        w.show();
        w.goNext();
        w.btnExecRegClick();
        EXPECT_FALSE(w.btnExecReg->isEnabled());
        if (caso.sucesso) {
            EXPECT_EQ(w.currentId(), w.jwipRegBiblioAFV);
            EXPECT_EQ(w.lblMsgStatusReg->text(),
                      u"Sucesso no Registro/Consumo da Biblioteca AFV ..."_s);
            EXPECT_TRUE(w.nextButton()->isEnabled());
            EXPECT_TRUE(w.lblMsgFinal->text().isEmpty());
        } else {
            EXPECT_EQ(w.currentId(), w.jwipFinaliza);
            EXPECT_EQ(w.lblMsgFinal->text(),
                      u"Problemas durante o Registro/Consumo da Biblioteca AFV da biblioteca AFV "
                      "Tarvo. Msg. Aux.: [1] Consumo WS para validar biblioteca. Msg. Orig.: "
                      "Falha Entre em contato com o Suporte Tarvo."_s);
        }
    }
}

TEST(TfrmHabAFV, EveryPageFitsAClerksScreen)
{
    Status status(u"OK"_s);
    TfrmHabAFV w(nullptr, true);
    w.show();
    for (int pagina = 0; pagina < 4; ++pagina) {
        w.goTo(pagina, false);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_hab_afv_%1"_s.arg(pagina));
    }
}

// A service that does not answer: code 2, the wizard without its download page, and the check
// again, which fails too; "Configuração PDAs" then opens nothing else.
TEST(TfrmHabAFV, TheHandheldCheckShowsTheWizardWhenTheServiceFails)
{
    SalesforceUiFixture f;
    f.concedeTudo();
    f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, URL_WEBService1) VALUES (1, ?)"_s,
                {u"http://127.0.0.1:1/afv"_s});
    registerSalesforceWindows();
    {
        Assistente assistente;
        EXPECT_FALSE(VerificaHabilitacaoAfv(f.db()));
        EXPECT_TRUE(assistente.visto);
        EXPECT_TRUE(assistente.downloadPulado);
    }
    Assistente assistente;
    TfrmMnuAdmAFV menu;
    const auto nos = menu.menu()->findItems(u"Configuração PDAs"_s,
                                            Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nos.size(), 1);
    menu.menu()->setCurrentItem(nos.first());
    menu.menuClick();
    EXPECT_TRUE(assistente.visto);
    EXPECT_TRUE(assistente.downloadPulado);
    int configuracoes = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        configuracoes += w->objectName() == u"TfrmPdasConfig"_s && w->isVisible();
    EXPECT_EQ(configuracoes, 0);
    instalaMostraHabAFV(nullptr);
    TfrmHabAFV::ConsultaStatus = nullptr;
    TfrmMnuAdmAFV::VerificaHabilitacaoAfv = nullptr;
}
