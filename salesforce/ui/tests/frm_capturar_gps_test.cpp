// The GPS capture window: a run without FTP steps says so in red for each handheld, saves its
// log and ends with the message; without the capture right nothing runs; the window fits a
// clerk's screen.

#include "salesforce/ui/frm_capturar_gps.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "salesforce/ui/salesforce_windows.h"
#include "salesforce_ui_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Each TEST_F builds a new fixture, so each starts with its own empty temporary folder. origem
// exists before the constructor body runs, which is why its path can already be bound to the
// insert below.
struct CapturarGps : tarvo::salesforce::testing::SalesforceUiFixture, ::testing::Test {
    QTemporaryDir origem;
    CapturarGps()
    {
        // The interval is stored as 0, the setting under which the automatic capture must not
        // start its timer; the interval test later raises it.
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ORIGEM_ARQUIVO, INTERVALO_CAP_GPSTRACKER)"
                  " VALUES (1, ?, 0)"_s,
                  {origem.path()});
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO) VALUES"
                  " (1, 'P1', 'WIN', 'W', 'S')"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA) VALUES"
                  " (1, 9, 'JOÃO', 'P1')"_s);
    }
};

TEST_F(CapturarGps, WithoutFtpStepsTheRunSaysSoInRedAndSavesTheLog)
{
    // Rights are granted before the window is built; without this call the same click ends in a
    // box and writes nothing to the status text, as a later test checks.
    concedeTudo();
    TfrmCapturarGPS w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Capturar ::"_s);
    w.btnCapturar->click();
    const QString texto = w.mmoStatus->toPlainText();
    // The expected text comes from MensagemFtpIndisponivel with the ID and model of the one
    // handheld inserted, so a change in its wording does not break this check.
    EXPECT_TRUE(texto.contains(MensagemFtpIndisponivel(u"P1"_s, u"WIN"_s)));
    // Either spelling of red in the HTML is accepted, and a failure prints the whole HTML.
    EXPECT_TRUE(w.mmoStatus->toHtml().contains(u"color:#ff0000"_s) ||
                w.mmoStatus->toHtml().contains(u"color:red"_s))
        << w.mmoStatus->toHtml().toStdString();
    EXPECT_TRUE(QFile::exists(w.ultimoResultado.arquivoLog));
    // ASSERT stops the test here on a wrong count, because the next line indexes the first box.
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_TRUE(caixas.shown()[0].text.startsWith(u"Captura GPS concluída com falhas."_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_capturar_gps"_s);
}

// With no interval the automatic capture runs once and its timer never starts; no box.
TEST_F(CapturarGps, AutomaticCaptureWithoutIntervalRunsOnce)
{
    concedeTudo();
    TfrmCapturarGPS w;
    w.chkCapturaAuto->click();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.ultimoResultado.linhas.isEmpty());
    EXPECT_TRUE(caixas.shown().isEmpty());
    // The interval changes while the box is still ticked, so one click unticks it and the next
    // ticks it again to start with the new value. 2 minutes give 2 x 60 x 1000 = 120000 ms.
    db().exec(u"UPDATE PDAS_CONFIG SET INTERVALO_CAP_GPSTRACKER = 2"_s);
    w.chkCapturaAuto->click();
    w.chkCapturaAuto->click();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 120000);
    w.chkCapturaAuto->click();
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(CapturarGps, WithoutTheRightNothingRuns)
{
    TfrmCapturarGPS w;
    w.btnCapturar->click();
    EXPECT_TRUE(w.mmoStatus->toPlainText().isEmpty());
    // The log folder would be created under origem, so its absence shows that the refused run left
    // nothing on disk.
    EXPECT_FALSE(QDir(origem.path()).exists(u"LogsCapturaGPS"_s));
    ASSERT_EQ(caixas.shown().size(), 1);
}

// The menu's GPS rows open these windows, not placeholders, on a company without GPS rows.
TEST_F(CapturarGps, TheMenuRowsClassesAreTheseWindows)
{
    registerSalesforceWindows();
    const struct {
        const char *classe;
        QString titulo;
    } casos[] = {{"TfrmCapturarGPS", u":: Capturar ::"_s},
                 {"TfrmParametrosGerais", u":: Parâmetros Gerais ::"_s},
                 {"TfrmCadastroPDAsGPS", u":: Cadastro GPS-PDAs ::"_s},
                 {"TfrmAutorizacaoGPS", u":: Autorização GPS ::"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        // The factory finds the class by its name as text. The unique_ptr destroys each window
        // before the next is created, and SCOPED_TRACE names the class in a failure.
        std::unique_ptr<QWidget> w(CriaFormPorNome(QString::fromLatin1(c.classe)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.titulo);
    }
    EXPECT_TRUE(caixas.shown().isEmpty());
}

} // namespace
