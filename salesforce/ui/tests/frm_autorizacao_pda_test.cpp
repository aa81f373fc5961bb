// The seller and supervisor authorisation windows: their two lookups choose one handheld, the run
// fills the memo from the fake handheld service, the right is asked on the action, and it fits the
// screen.

#include "salesforce/ui/frm_autorizacao_pda.h"

#include "framework/core/app_home.h"
#include "framework/core/registry_store.h"
#include "framework/testing/layout_check.h"
#include "salesforce/distribution/autorizacao_envio.h"
#include "salesforce/tests/support/fake_web_service_pda.h"
#include "salesforce_ui_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::FakeWebServicePda;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Handhelds 10 and 2 (Windows, sellers 3 and 4; 2 a supervisor's) and P9 (Palm) of company 1.
struct JanelaAutorizacao {
    SalesforceUiFixture f;
    FakeWebServicePda servico;

    JanelaAutorizacao()
    {
        QDir(homeFolder()).mkpath(u"PDA"_s);
        // Sends the windows' calls to the fake service. Its address is known only once the service
        // member exists, so it is written at run time.
        registryWrite(chaveSistemaTarvo(), u"AfvUrlWebServiceCentral"_s, servico.url());
        f.db().exec(
            u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'CLI00001')"_s);
        // P9 differs from the others by its TIPO_SO of 'P' and has no download folder. It must
        // stay out of both windows' lookups, which the expected counts below confirm.
        f.db().exec(
            u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO,"
            " DIRTEMPDOWNLOADPDB) VALUES (1, '10', 'WIN DEZ', 'W', 'S', 'PDA\\'),"
            " (1, '2', 'WIN DOIS', 'W', 'S', 'PDA\\'), (1, 'P9', 'PALM', 'P', 'S', NULL)"_s);
        // Only handheld 2 carries the supervisor mark, so the two windows have different lists to
        // show from the same rows.
        f.db().exec(u"UPDATE PDAS_PDA SET HAB_SUPERVISOR = 'S' WHERE ID_PDA = '2'"_s);
        f.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                    " (1, 3, 'ANA', 'S', '10'), (1, 4, 'BIA', 'S', '2')"_s);
    }
    ~JanelaAutorizacao()
    {
        // The destructor body runs before the members are destroyed, so the address is gone from
        // the registry while the service still exists.
        registryWrite(chaveSistemaTarvo(), u"AfvUrlWebServiceCentral"_s, QString());
    }
};

TEST(TfrmAutorizacaoVend, ChoosesOneHandheldAndListsItsOutcome)
{
    JanelaAutorizacao j;
    j.f.concedeTudo();
    TfrmAutorizacaoVend w;
    EXPECT_EQ(w.windowTitle(), u":: Autorização de Vendedor ::"_s);
    // Nothing chosen first, then the Windows handhelds by the number of their id.
    ASSERT_EQ(w.lckIdPda->count(), 3);
    // Compared as text, "10" would come before "2". Finding 2 first shows that the ids are ordered
    // by their numeric value.
    EXPECT_EQ(w.lckIdPda->itemText(1), u"2"_s);
    EXPECT_EQ(w.lckIdPda->itemText(2), u"10"_s);
    // The choice is made in the model lookup and read back as an id, so this also checks that both
    // lookups stay on the same handheld. Index 2 is 10 in each, after the empty entry and 2.
    w.lckModelo->setCurrentIndex(2);
    EXPECT_EQ(w.idPdaEscolhido(), u"10"_s);

    w.actAutorizar->trigger();
    EXPECT_EQ(w.mmoResultado->toPlainText(),
              QString(69, u'*') + u"\nPDA              : WIN DEZ\nAutenticação: CLI00001\n"
                                  "Vendedor      : 3\n"
                                  "Status           : Autorização Enviada com Sucesso!"_s);
    EXPECT_EQ(j.f.caixas.texts(), QStringList{u"Processo de autorização finalizado!"_s});
    // The document's name joins the authentication CLI00001 and the seller code 3 that the memo
    // shows.
    EXPECT_FALSE(
        j.servico.conteudo(PastaConfigWebServicePda(), u"XMLCONFIG_CLI000013.xml"_s).isEmpty());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_autorizacao_vend"_s);
}

TEST(TfrmAutorizacaoVend, WithoutTheRightTheActionSendsNothing)
{
    JanelaAutorizacao j;
    TfrmAutorizacaoVend w;
    w.actAutorizar->trigger();
    // concedeTudo() was not called, so the action must stop before the first request, leaving one
    // message and an empty memo.
    EXPECT_EQ(j.servico.requests(), 0);
    ASSERT_EQ(j.f.caixas.texts().size(), 1);
    EXPECT_TRUE(w.mmoResultado->toPlainText().isEmpty());
}

TEST(TfrmAutorizacaoSuper, ListsTheSupervisorsHandheldsAndSendsTheirDocument)
{
    JanelaAutorizacao j;
    j.f.concedeTudo();
    TfrmAutorizacaoSuper w;
    EXPECT_EQ(w.windowTitle(), u":: Autorização de Supervisor ::"_s);
    ASSERT_EQ(w.lckIdPda->count(), 2);
    EXPECT_EQ(w.lckModelo->itemText(1), u"WIN DOIS"_s);
    // Neither lookup was touched, so the run must find the supervisor's handheld without a choice
    // having been made.
    w.actAutorizar->trigger();
    EXPECT_TRUE(
        w.mmoResultado->toPlainText().contains(u"ID PDA         : 2\nDescrição     : WIN DOIS"_s))
        << w.mmoResultado->toPlainText().toStdString();
    EXPECT_EQ(j.f.caixas.texts(), QStringList{u"Processo de autorização finalizado!"_s});
    // The name starts with the same CLI00001 but continues differently from the seller's document,
    // so the two kinds do not overwrite each other on the service.
    EXPECT_FALSE(
        j.servico.conteudo(PastaConfigWebServicePda(), u"XMLCONFIG_CLI0000199992.xml"_s).isEmpty());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_autorizacao_super"_s);
}

} // namespace
