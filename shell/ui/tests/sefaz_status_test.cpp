/*
 * Exercises the SEFAZ status panel with scripted answers in place of the real service: the labels
 * a query fills, their hiding after a number of ticks, the switch to contingency, the actions
 * added to the window and the modal NF-e windows started from them. Most tests build a Fixture, in
 * which the panel shares one database module with the windows it opens. The start test goes
 * through a whole TF_kelm instead and checks which modules and connections it ends up with.
 */
#include "shell/ui/sefaz_status.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_temp_new_form.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/nfe_windows.h"
#include "sales/dtm_ger_arq_texto.h"
#include "sales/tdm_integradores.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"
#include "shell/tdm_kelm.h"
#include "shell_ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::shell;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Answers each query with the same fixed reply, whatever the request holds, so the label texts can
// be compared word for word.
class ScriptedStatus : public nfe::NfeStatusServico {
public:
    bool unreachable = false;
    nfe::RetConsStatServ Consulta(const nfe::PedidoStatusServico &) override
    {
        if (unreachable)
            throw Error(u"Timeout was reached"_s);
        nfe::RetConsStatServ r;
        r.cStat = 107;
        r.xMotivo = u"Serviço em Operação"_s;
        // The panel shows this as 16/12/2026 21:05:10: the local time as written, with the offset
        // left out and no conversion.
        r.dhRecbto = u"2026-12-16T21:05:10-03:00"_s;
        r.tMed = 2;
        return r;
    }
};

// The order of the members matters. The module needs the database, and the panel is given the
// header, window, module and service, so it is declared last and destroyed first.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    nfe::TdmNFe dm{t.db()};
    ScriptedStatus service;
    // Not handed to the panel, yet its script decides the outcome in the contingency test, so it
    // has to live as long as the panel is in use.
    nfe::testing::NFeUtilRoteirizado componente;
    QTemporaryDir pasta;
    QWidget window;
    // A child of `window`, which deletes it; `window` therefore has to be declared above it.
    QFrame *header = new QFrame(&window);
    std::unique_ptr<SefazStatusPanel> panel;
    Fixture()
    {
        // Starts with operation type 1, which the contingency test later finds changed to 2.
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, TIPO_OPERACAO) VALUES (1, '1')"_s);
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, "
                    "PATHXML_STATUS_SERVICO) VALUES (1, 'SP', ?)"_s,
                    {pasta.path() + u"/"_s});
        // A layout built with a widget as its parent installs itself on that widget, so no
        // variable is needed. It is in place before the panel receives the header.
        new QHBoxLayout(header);
        panel = std::make_unique<SefazStatusPanel>(header, &window, dm, &service);
        panel->setBarFontColour(u"#00ff00"_s);
    }
};

} // namespace

TEST(SefazStatusPanelTest, HiddenUntilAQueryThenShowsTheAnswer)
{
    Fixture f;
    ScriptedMessages boxes;
    EXPECT_EQ(f.panel->imgStatusSEFAZ()->toolTip(),
              u"Clique para consultar o status de operação do SEFAZ"_s);
    // The window is never shown in this test, so isVisible() would be false for any label.
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(f.panel->lblStatusSefaz()->isHidden());

    f.panel->imgStatusSEFAZ()->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(f.panel->lblStatusSefaz()->isHidden());
    EXPECT_EQ(f.panel->lblStatusSefaz()->text(),
              u"Status de Operação NFe :          \n           Normal"_s);
    // The figure after the slash is 1 although the scripted tMed is 2, so it is not tMed taken as
    // it stands.
    EXPECT_EQ(f.panel->lblUltExec()->text(),
              u"Última Exec/Tempo Resp(seg) : \n   16/12/2026 21:05:10    /  1"_s);
    EXPECT_EQ(f.panel->lblMsgStatus()->text(), u"       Mensagem : \nServiço em Operação"_s);
    EXPECT_TRUE(f.panel->lblStatusSefaz()->styleSheet().contains(u"#00ff00"_s));

    // The loop runs for ticks 1 to 28 and the labels are still there after those 28 calls. The
    // single call below is the 29th, and it hides them.
    for (int tick = 1; tick < 29; ++tick)
        f.panel->status().ControlaStatusSEFAZ();
    EXPECT_FALSE(f.panel->lblStatusSefaz()->isHidden());
    f.panel->status().ControlaStatusSEFAZ();
    EXPECT_TRUE(f.panel->lblStatusSefaz()->isHidden());
    EXPECT_TRUE(f.panel->lblMsgStatus()->isHidden());
}

TEST(SefazStatusPanelTest, ContingencyShowsRed)
{
    Fixture f;
    // Set before the action is triggered, as is the queued "yes", because the query runs to its
    // end inside trigger().
    f.componente.roteiro().statusCodigo = 5002;
    ScriptedMessages boxes;
    boxes.answerYes();
    f.panel->action(u"actStatus"_s)->trigger();
    EXPECT_EQ(f.panel->lblStatusSefaz()->text(),
              u"Status de Operação NFe :          \n      CONTINGÊNCIA"_s);
    // White on dark red, readable on the dark bar; the time in the Brazilian form.
    EXPECT_TRUE(f.panel->lblStatusSefaz()->styleSheet().contains(
        u"color: #ffffff; background-color: #b00000;"_s));
    EXPECT_TRUE(f.panel->lblStatusSefaz()->styleSheet().contains(u"9pt"_s));
    // The time is not a fixed value here, so only its form is matched. The pattern has no end
    // anchor and leaves the figure after the slash open.
    EXPECT_TRUE(QRegularExpression(u"^Última Exec/Tempo Resp\\(seg\\) : \n   "
                                   "\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}    /  "_s)
                    .match(f.panel->lblUltExec()->text())
                    .hasMatch())
        << f.panel->lblUltExec()->text().toStdString();
    // Contingency is stored as well as shown: the type seeded as 1 is now 2.
    EXPECT_EQ(f.t.db().scalar(u"SELECT TIPO_OPERACAO FROM NFE_STATUS"_s).toString(), u"2"_s);
}

TEST(SefazStatusPanelTest, ActionsOfTheNfeList)
{
    Fixture f;
    const struct {
        const char *name;
        const char *caption;
        const char *key;
    } actions[] = {
        {"actGerar", "&Gerar NFe", "Ctrl+G"},      {"actEnviar", "&Enviar Lote", "Ctrl+E"},
        {"actConsRetorno", "Consultar &Ret.", ""}, {"actStatus", "&Status Sefaz NFe", "Ctrl+S"},
        {"actImpressaoDANFE", "&DANFE", "Ctrl+D"}, {"actCartaCorrecao", "Carta de Correção", ""},
        {"actStatusMDFe", "Status Sefaz MDFe", ""}};
    for (const auto &a : actions) {
        QAction *action = f.panel->action(QString::fromLatin1(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        // Captions are read as UTF-8 because of the accents in "Carta de Correção"; names and keys
        // are plain ASCII.
        EXPECT_EQ(action->text(), QString::fromUtf8(a.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(a.key)));
        // A shortcut works only if its action has been added to a widget, so being known to the
        // panel is not enough.
        EXPECT_TRUE(f.window.actions().contains(action));
    }
}

namespace tarvo::shell::testing {
namespace {

class SefazStatusStartTest : public ShellUiTest {};

// The start makes the NF-e module on a connection of its own, the capture and dataset modules
// in their places, and puts the status panel in the header after the login.
TEST_F(SefazStatusStartTest, StartMakesTheModulesAndThePanel)
{
    createDemoDatabase(u"Senha de teste 1"_s);
    // Replaces the login before the window is made and shown; returning true lets FormShow go on
    // without asking anyone.
    TF_kelm::SetLoginStep([](Tdm_kelm &) { return true; });
    TF_kelm window;
    ASSERT_TRUE(window.FormShow()) << boxes.texts().join(u"\n"_s).toStdString();
    nfe::TdmNFe *nfe = dmNFe(window);
    ASSERT_NE(nfe, nullptr);
    // The addresses are compared because the rule is about identity: the NF-e module must not
    // share the main connection, while the integrators module below must use that very one.
    EXPECT_NE(&nfe->adoconn(), &window.dm()->Connection());
    EXPECT_TRUE(nfe->adodtsEmpresa.Active());
    EXPECT_NE(dmMonitorCaptura(window), nullptr);
    EXPECT_NE(dataModule(window, u"Tdm_Integracoes"_s), nullptr);
    // The integrators and text-file modules are the real ones, on the main connection.
    ASSERT_NE(sales::dmIntegradores(window), nullptr);
    EXPECT_EQ(&sales::dmIntegradores(window)->Connection(), &window.dm()->Connection());
    EXPECT_NE(sales::dtmGerArqTexto(window), nullptr);
    SefazStatusPanel *panel = sefazStatusPanel(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->lblStatusSefaz()->isHidden());
    EXPECT_TRUE(window.actions().contains(panel->action(u"actStatus"_s)));
    ControlaStatusSEFAZ(window); // nothing shown: nothing to hide
    // With nothing shown the call does not count as a tick, so the count for a later answer is not
    // shortened by idle calls.
    EXPECT_EQ(panel->status().FContadorStatus, 0);
}

} // namespace
} // namespace tarvo::shell::testing

// "&Gerar NFe" shows the generation window modally; its close ends the dialog, and the sending
// window follows only when the generation left the flag "E".
TEST(SefazStatusPanelTest, GerarNFeShowsTheGenerationWindowModallyAndChains)
{
    Fixture f;
    // The lambda holds a reference to `f`, so windows may be made through it only while this
    // test's Fixture lives.
    nfe::registerNfeWindows([&f] { return nfe::AmbienteNFe{&f.dm, &f.panel->status()}; });
    ScriptedMessages boxes;
    QStringList vistas;
    // Closes the modal NF-e window when it shows, after `acao`.
    const auto aoAbrir = [&vistas](std::function<void(TfrmTempNewForm &)> acao) {
        // trigger() does not return while the modal window is open, so the closing step has to be
        // scheduled beforehand; the zero timer fires once the dialog's own event loop runs. `acao`
        // is copied because the parameter is gone by then, while `vistas` outlives the timer and
        // is taken by reference.
        QTimer::singleShot(0, [acao, &vistas] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *form = modal ? modal->findChild<TfrmTempNewForm *>() : nullptr;
            ASSERT_NE(form, nullptr);
            vistas << form->windowTitle();
            acao(*form);
        });
    };

    // First pass: the window is closed with the flag untouched, so one title is recorded and no
    // second dialog follows.
    aoAbrir([](TfrmTempNewForm &form) { form.actFechar->trigger(); });
    f.panel->action(u"actGerar"_s)->trigger();
    EXPECT_EQ(vistas, QStringList{u":: Gerar NFe ::"_s});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    vistas.clear();
    aoAbrir([&f, &aoAbrir](TfrmTempNewForm &form) {
        // The flag is set before the close because it decides whether the sending window follows.
        // That window opens within the same trigger() call, so its own closing step is also
        // scheduled here; it cannot run before this callback has returned.
        f.panel->status().valores.EtapaNFe = u"E"_s;
        aoAbrir([](TfrmTempNewForm &next) { next.actFechar->trigger(); });
        form.close();
    });
    f.panel->action(u"actGerar"_s)->trigger();
    // The titles are recorded as the windows appear, so this checks their order as well as their
    // number.
    EXPECT_EQ(vistas, (QStringList{u":: Gerar NFe ::"_s, u":: Enviar Lote ::"_s}));
    EXPECT_FALSE(boxes.texts().contains(u"Rotina ainda não disponível"_s));
}
