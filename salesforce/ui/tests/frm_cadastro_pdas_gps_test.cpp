// The handheld GPS register: the track bars give the gauge and its colour, a reading not
// below the transmission is refused and stays in edit, a good one is saved with its minutes;
// without the right Alterar opens nothing; the window fits a clerk's screen.

#include "salesforce/ui/frm_cadastro_pdas_gps.h"

#include "framework/testing/layout_check.h"
#include "salesforce_ui_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Fills the GPS register with two handhelds of company 1 and one of company 2, then moves the
// window's sliders and buttons and compares the gauge, the messages and the stored rows. Rights
// are not granted here: a test that needs them calls concedeTudo before it creates the window. P9
// belongs to the other company and must neither be listed nor changed.
struct CadastroPdasGps : tarvo::salesforce::testing::SalesforceUiFixture, ::testing::Test {
    CadastroPdasGps()
    {
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES"
                  " (1, 'P1', 'WIN', 'W'), (1, 'P2', 'MOTO', 'W'), (2, 'P9', 'OUTRA', 'W')"_s);
        db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
                  " POSICAO_LEITURA_GPS, POSICAO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES"
                  " (1, 'P1', '/gps/p1', 'S', 1, 3, 'V'), (1, 'P2', '/gps/p2', 'N', 4, 4, 'E'),"
                  " (2, 'P9', '/x', 'S', 1, 3, 'V')"_s);
    }
    QString linha(const QString &sql)
    {
        QSqlQuery q = db().exec(sql);
        return q.next() ? q.value(0).toString() : u"<none>"_s;
    }
};

TEST_F(CadastroPdasGps, TrackBarsGaugeAndSave)
{
    concedeTudo();
    TfrmCadastroPDAsGPS w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Cadastro GPS-PDAs ::"_s);
    ASSERT_EQ(w.grdPdas->rowCount(), 2);
    EXPECT_EQ(w.grdPdas->item(1, 4)->text(), u"RovIduroziv"_s);
    EXPECT_EQ(w.pgbConsumo->value(), 2);
    EXPECT_EQ(w.pgbConsumo->property("cor").toString(), u"green"_s);
    w.btnAlterar->click();
    ASSERT_TRUE(w.emEdicao());
    // Slider positions are not minutes. 6 is below 10 as a position, yet the pair is refused
    // because the times behind them are compared; 8 with 10 passes and is stored as 1 and 3
    // minutes.
    w.tckLeituraGPS->setValue(6);
    w.tckTransmGPS->setValue(10);
    w.btnSalvar->click();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].text,
              u"Tempo de Leitura do GPS deve ser menor que o Tempo de Transmissão de Dados GPS"_s);
    EXPECT_TRUE(w.emEdicao());
    w.tckLeituraGPS->setValue(8);
    EXPECT_EQ(w.pgbConsumo->value(), 16);
    EXPECT_EQ(w.pgbConsumo->property("cor").toString(), u"red"_s);
    // This option is stored as 'E', the type P2 already has and the grid shows under the same
    // label.
    w.rbRovIduroziv->setChecked(true);
    w.btnSalvar->click();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(linha(u"SELECT TEMPO_LEITURA_GPS || '/' || TEMPO_TRANSM_GPS || '/' ||"
                    " TIPO_MONITORAMENTO FROM PDAS_PDAGPS WHERE COD_EMP = 1 AND ID_PDA = 'P1'"_s),
              u"1/3/E"_s);
    // The save for company 1 must leave company 2's reading position at 1.
    EXPECT_EQ(linha(u"SELECT POSICAO_LEITURA_GPS FROM PDAS_PDAGPS WHERE COD_EMP = 2"_s), u"1"_s);

    // The search applies once "all records" is off. By similarity, "OT" is found inside "MOTO" and
    // not in "WIN", which leaves P2.
    w.ckbTodosRegistros->setChecked(false);
    w.rbDescricao->setChecked(true);
    w.ckbSemelhanca->setChecked(true);
    w.edtTxtPesquisa->setText(u"OT"_s);
    ASSERT_EQ(w.grdPdas->rowCount(), 1);
    EXPECT_EQ(w.grdPdas->item(0, 0)->text(), u"P2"_s);
    w.ckbTodosRegistros->setChecked(true);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_gps"_s);
}

TEST_F(CadastroPdasGps, WithoutTheRightAlterarOpensNothing)
{
    // concedeTudo is not called, so the click on Alterar ends in a single message and the window
    // stays out of edit.
    TfrmCadastroPDAsGPS w;
    w.btnAlterar->click();
    EXPECT_FALSE(w.emEdicao());
    ASSERT_EQ(caixas.shown().size(), 1);
}

} // namespace
