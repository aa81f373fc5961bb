// The GPS parameters window: a wrong hour is refused with its message and leaves the edit
// open on its page; a good one saves the company's rows; without the right Alterar opens
// nothing; the window fits a clerk's screen.

#include "salesforce/ui/frm_parametros_gerais.h"

#include "framework/testing/layout_check.h"
#include "salesforce_ui_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Takes the parameters window through refused saves and an accepted one, then reads the tables
// back with linha. The constructor seeds company 1 with a PDAS_CONFIG row and a
// TPARAMETROS_ZARERODUD row before a window exists, and inserts none for TPARAMETROS_ROVIDUROZIV.
// Rights are not granted here, so a test that edits must call concedeTudo first.
struct ParametrosGerais : tarvo::salesforce::testing::SalesforceUiFixture, ::testing::Test {
    ParametrosGerais()
    {
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, INTERVALO_CAP_GPSTRACKER,"
                  " ID_AUTENTICACAO_CLI) VALUES (1, 10, 'CLI1')"_s);
        db().exec(u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, SEGUNDA, DT_INI_SEG, DT_FIM_SEG,"
                  " URL_WEBSERVICE1) VALUES (1, 'S', '08:00', '18:00', 'http://gps/zar')"_s);
    }
    QString linha(const QString &sql)
    {
        QSqlQuery q = db().exec(sql);
        // The marker tells a missing row from a null or empty column, which would both read as an
        // empty string.
        return q.next() ? q.value(0).toString() : u"<none>"_s;
    }
};

TEST_F(ParametrosGerais, AWrongHourStaysInEditAndAGoodOneIsSaved)
{
    concedeTudo();
    TfrmParametrosGerais w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Parâmetros Gerais ::"_s);
    EXPECT_TRUE(w.zar.dias[0]->isChecked());
    EXPECT_EQ(w.zar.idAutenticacao->text(), u"CLI1"_s);
    // Stored values are shown while browsing, but the hour fields stay disabled until btnAlterar
    // starts an edit.
    EXPECT_FALSE(w.zar.inicio[0]->isEnabled());
    w.btnAlterar->click();
    ASSERT_TRUE(w.emEdicao());
    // The seeded start is also 08:00, so equal hours are refused: the start must be strictly
    // earlier than the end.
    w.zar.fim[0]->setText(u"08:00"_s);
    w.btnSalvar->click();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].text, u"A hora inicial deve ser menor que a hora final"_s);
    EXPECT_TRUE(w.emEdicao());
    EXPECT_EQ(linha(u"SELECT DT_FIM_SEG FROM TPARAMETROS_ZARERODUD"_s), u"18:00"_s);

    w.zar.fim[0]->setText(u"17:30"_s);
    w.pgcPrincipal->setCurrentIndex(1);
    w.rov.dias[6]->setChecked(true);
    // 25:00 comes before 26:00, so the order of the two is fine and only the hour itself can be
    // refused. The start is the one reported.
    w.rov.inicio[6]->setText(u"25:00"_s);
    w.rov.fim[6]->setText(u"26:00"_s);
    w.btnSalvar->click();
    ASSERT_EQ(caixas.shown().size(), 2);
    EXPECT_EQ(caixas.shown()[1].text, u"Hora 25:00 é inválida"_s);
    EXPECT_EQ(w.pgcPrincipal->currentIndex(), 1);
    w.rov.inicio[6]->setText(u"07:00"_s);
    w.rov.fim[6]->setText(u"12:00"_s);
    w.rov.intervalo->setValue(20);
    w.btnSalvar->click();
    EXPECT_EQ(caixas.shown().size(), 2) << caixas.shown().last().text.toStdString();
    EXPECT_FALSE(w.emEdicao());
    EXPECT_EQ(linha(u"SELECT DT_FIM_SEG FROM TPARAMETROS_ZARERODUD WHERE COD_EMP = 1"_s),
              u"17:30"_s);
    EXPECT_EQ(linha(u"SELECT DT_FIM_DOM FROM TPARAMETROS_ROVIDUROZIV WHERE COD_EMP = 1"_s),
              u"12:00"_s);
    // The interval typed on the second page replaces the seeded 10 in PDAS_CONFIG, not in that
    // page's own table.
    EXPECT_EQ(linha(u"SELECT INTERVALO_CAP_GPSTRACKER FROM PDAS_CONFIG"_s), u"20"_s);
    w.pgcPrincipal->setCurrentIndex(0);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_parametros_gerais"_s);
}

TEST_F(ParametrosGerais, WithoutTheRightAlterarOpensNothing)
{
    // No concedeTudo here, so the click must end in one message and no edit.
    TfrmParametrosGerais w;
    w.btnAlterar->click();
    EXPECT_FALSE(w.emEdicao());
    ASSERT_EQ(caixas.shown().size(), 1);
}

} // namespace
