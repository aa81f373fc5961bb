// The GPS authorisation window: its list holds the GPS handhelds after "Todos", the run fills
// the memo from the fake handheld service, an error answer shows there, the right is asked on
// the action, and it fits the screen.

#include "salesforce/ui/frm_autorizacao_gps.h"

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

// Handheld 10 (seller 3) with its GPS row of the sales force; 11 (seller 4) without one.
struct JanelaAutorizacaoGps {
    // Members are built in this order before the constructor body runs, so the body can use both
    // the database and the service's address. They go in reverse, the service before the database.
    SalesforceUiFixture f;
    FakeWebServicePda servico;

    JanelaAutorizacaoGps()
    {
        QDir(homeFolder()).mkpath(u"PDA"_s);
        registryWrite(chaveSistemaTarvo(), u"AfvUrlWebServiceCentral"_s, servico.url());
        f.db().exec(
            u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'CLI00001')"_s);
        f.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO,"
                    " DIRTEMPDOWNLOADPDB) VALUES (1, '10', 'WIN DEZ', 'W', 'S', 'PDA\\'),"
                    " (1, '11', 'WIN ONZE', 'W', 'S', 'PDA\\')"_s);
        f.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                    " (1, 3, 'ANA', 'S', '10'), (1, 4, 'BIA', 'S', '11')"_s);
        f.db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
                    " TEMPO_LEITURA_GPS, TEMPO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES"
                    " (1, '10', 'gps', 'S', 1, 3, 'V')"_s);
        // This identifier differs from the CLI00001 of PDAS_CONFIG on purpose for the checks: the
        // summary and the file name must carry CLI00001, so mixing up the two sources would show.
        f.db().exec(u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, SEGUNDA, DT_INI_SEG, DT_FIM_SEG,"
                    " URL_WEBSERVICE1, ID_AUTENTICACAO_CLI) VALUES"
                    " (1, 'S', '08:00', '18:00', 'http://gps', 'GPS00001')"_s);
    }
    ~JanelaAutorizacaoGps()
    {
        // The registry entry would outlive this object, so the address is cleared before the fake
        // service goes away and no later test calls it.
        registryWrite(chaveSistemaTarvo(), u"AfvUrlWebServiceCentral"_s, QString());
    }
};

TEST(TfrmAutorizacaoGPS, ListsTheGpsHandheldsAndSendsTheDocument)
{
    JanelaAutorizacaoGps j;
    j.f.concedeTudo();
    TfrmAutorizacaoGPS w;
    EXPECT_EQ(w.windowTitle(), u":: Autorização GPS ::"_s);
    ASSERT_EQ(w.cbbPda->count(), 2);
    EXPECT_EQ(w.cbbPda->itemText(0), u"Todos"_s);
    EXPECT_EQ(w.cbbPda->itemText(1), u"10 - WIN DEZ"_s);
    // The first entry stands for the whole list, so it gives an empty id instead of a handheld's.
    EXPECT_EQ(w.idPdaEscolhido(), QString());
    w.cbbPda->setCurrentIndex(1);
    EXPECT_EQ(w.idPdaEscolhido(), u"10"_s);

    w.actAutorizar->trigger();
    const QString resumo = u"PDA              : WIN DEZ\nAutenticação: CLI00001\n"
                           "Dispositivo   : 3\n"
                           "Status           : Autorização Enviada com Sucesso!"_s;
    EXPECT_EQ(w.mmoResultado->toPlainText(), resumo);
    EXPECT_EQ(j.f.caixas.texts(),
              QStringList{u"GPS autorizado com sucesso!\n*****************************\n"
                          "Informe ao operador do PDA\n"_s +
                          resumo});
    // The file name is the authentication CLI00001 followed by 3, the number the summary shows as
    // "Dispositivo".
    EXPECT_FALSE(
        j.servico.conteudo(PastaConfigWebServicePda(), u"XMLCONFIG_CLI000013.xml"_s).isEmpty());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_autorizacao_gps"_s);
}

TEST(TfrmAutorizacaoGPS, AnErrorAnswerShowsInTheMemo)
{
    JanelaAutorizacaoGps j;
    j.f.concedeTudo();
    // Set before the action runs, so the upload itself is answered with this text, which must
    // reach the "Motivo" line behind the window's own prefix.
    j.servico.recusa(u"EnviaArquivo"_s, u"Sem espaço"_s);
    TfrmAutorizacaoGPS w;
    w.cbbPda->setCurrentIndex(1);
    w.actAutorizar->trigger();
    // Only the end is compared, as the lines before it describe the handheld and are covered by
    // the successful run. A failure prints the whole memo.
    EXPECT_TRUE(w.mmoResultado->toPlainText().endsWith(
        u"Status           : Erro ao realizar envio de autorização!\n"
        "Motivo           : Erro ao autorizar GPS. Msg Orig: Sem espaço"_s))
        << w.mmoResultado->toPlainText().toStdString();
    EXPECT_EQ(j.f.caixas.texts(),
              QStringList{
                  u"Autorização GPS finalizada com 1 PDA(s) com erro. Verifique o resultado."_s});
}

TEST(TfrmAutorizacaoGPS, WithoutTheRightTheActionSendsNothing)
{
    JanelaAutorizacaoGps j;
    TfrmAutorizacaoGPS w;
    w.actAutorizar->trigger();
    EXPECT_EQ(j.servico.requests(), 0);
    ASSERT_EQ(j.f.caixas.texts().size(), 1);
    EXPECT_TRUE(w.mmoResultado->toPlainText().isEmpty());
}

} // namespace
