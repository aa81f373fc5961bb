// The GPS distribution window: the run's lines in its pane, the progress bar's range, the
// right asked on the action, and it fits the screen.

#include "salesforce/ui/frm_distribuir_gps.h"

#include "framework/core/app_home.h"
#include "framework/testing/layout_check.h"
#include "salesforce/distribution/distribuicao_gps.h"
#include "salesforce/tests/support/fake_web_service_pda.h"
#include "salesforce_ui_fixture.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::FakeWebServicePda;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Handheld 10 (Windows, seller 3) with its GPS row of the sales force.
struct JanelaDistribuirGps {
    SalesforceUiFixture f;
    FakeWebServicePda servico;

    JanelaDistribuirGps()
    {
        // Creates the folder that the handheld's DIRTEMPDOWNLOADPDB names, relative to the home
        // folder. In the database that value is PDA followed by one backslash; the second one in
        // the source is the escape.
        QDir(homeFolder()).mkpath(u"PDA"_s);
        // The service address is the fake's own, so the run's requests can be counted and the pack
        // it sends can be read back.
        f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI, URL_WEBService1)"
                    " VALUES (1, 'CLI00001', ?)"_s,
                    {servico.url()});
        // The value '010' in FTP_SINCRON is the key under which the first test looks for the sent
        // pack in the fake service.
        f.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, FTP_SINCRON,"
                    " DIRTEMPDOWNLOADPDB) VALUES (1, '10', 'WIN DEZ', 'W', 'S', '010', 'PDA\\')"_s);
        // Seller 3 is tied to the handheld by ID_PDA, the same '10' as in the handheld's own row
        // and its GPS row.
        f.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                    " (1, 3, 'ANA', 'S', '10')"_s);
        f.db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
                    " TEMPO_LEITURA_GPS, TEMPO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES"
                    " (1, '10', 'gps', 'S', 1, 3, 'V')"_s);
        f.db().exec(u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, SEGUNDA, DT_INI_SEG, DT_FIM_SEG,"
                    " URL_WEBSERVICE1, ID_AUTENTICACAO_CLI) VALUES"
                    " (1, 'S', '08:00', '18:00', 'http://gps', 'GPS00001')"_s);
    }
};

TEST(TfrmDistribuirGPS, LogsTheRunAndSendsThePack)
{
    JanelaDistribuirGps j;
    j.f.concedeTudo();
    TfrmDistribuirGPS w;
    EXPECT_EQ(w.windowTitle(), u":: Distribuir ::"_s);
    // The run is over when trigger() returns, so the checks can follow without waiting for events.
    w.actDistribuir->trigger();
    EXPECT_TRUE(w.mmoStatus->toPlainText().contains(u"Distribuição Concluida PDA: 10-WIN DEZ"_s))
        << w.mmoStatus->toPlainText().toStdString();
    // The maximum used by the run is kept in maximoProgresso, while the bar itself is back at 0
    // once the run ends.
    EXPECT_EQ(w.maximoProgresso, 3);
    EXPECT_EQ(w.pgbDistribuicao->value(), 0);
    EXPECT_TRUE(j.f.caixas.empty()) << j.f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(j.servico.conteudo(u"010"_s, NomePacoteGps()).isEmpty());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_distribuir_gps"_s);
}

TEST(TfrmDistribuirGPS, WithoutTheRightTheActionSendsNothing)
{
    // Same rows as in the other test but without concedeTudo(), so only the missing right can stop
    // the run. It must stop before the first request and before any line reaches the pane, with a
    // single message shown.
    JanelaDistribuirGps j;
    TfrmDistribuirGPS w;
    w.actDistribuir->trigger();
    EXPECT_EQ(j.servico.requests(), 0);
    EXPECT_EQ(j.f.caixas.texts().size(), 1);
    EXPECT_TRUE(w.mmoStatus->toPlainText().isEmpty());
}

} // namespace
