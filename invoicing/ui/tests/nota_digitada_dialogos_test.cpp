/*
 * Drives three invoice dialogs without a user: each test fills the widgets, calls the handler
 * directly and reads the outcome from the dialog's public state. The remarks dialog writes into
 * the record it was given, while the search and the list work on a fixture database.
 */
#include "invoicing/ui/nota_digitada_dialogos.h"

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

TEST(DialogosNota, BodyRemarksKeepAtMost255Characters)
{
    RegistroNf cab(u"NF_LANC"_s);
    TfrmNFObsCorpoNF w(cab);
    // No save step follows: setting the text alone must update the record, and 45 of these 300
    // characters are dropped.
    w.memObs->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(cab.value(u"OBS_CORPONF"_s).toString().size(), 255);
}

TEST(DialogosNota, TheSearchHandsBackNfOrCaAfterItsChecks)
{
    FiscalDatabase f;
    ScriptedMessages caixas;
    TfrmPesqNf w(f.db(), 1);
    w.show();
    w.btnPesquisarClick();
    // The first click has no number typed, so it yields only this message.
    EXPECT_EQ(caixas.texts(), (QStringList{u"Informe o número do documento"_s}));
    w.edtNF->setText(u"120"_s);
    w.edtSerie->setText(u"1"_s);
    w.btnPesquisarClick();
    EXPECT_EQ(w.resultado().tipo, u"NF"_s);
    EXPECT_EQ(w.resultado().numero, u"120"_s);
    EXPECT_EQ(w.resultado().filial, 1);

    TfrmPesqNf chave(f.db(), 1);
    chave.show();
    chave.pgcPesquisa->setCurrentIndex(1);
    chave.edtChave->setText(u"35240511222333000181550010000001201000001200"_s);
    chave.btnPesquisarClick();
    EXPECT_EQ(chave.resultado().tipo, u"CA"_s);
}

TEST(DialogosNota, TheUnprintedListPicksTheCurrentEntry)
{
    FiscalDatabase f;
    // Entry 6 has NF 7 and stays out of the list; 4 and 5 have NF 0, leaving entry 5 at row 1.
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CPG, VR_NF) VALUES"
                " (1, 1, 4, 0, 1, 10), (1, 2, 5, 0, 99, 20), (1, 1, 6, 7, 1, 30)"_s);
    TF_cons_lanc w(f.db(), 1);
    w.show();
    ASSERT_EQ(w.grdLanc->rowCount(), 2);
    w.grdLanc->setCurrentCell(1, 0);
    w.Escolhe();
    EXPECT_EQ(w.CodLancSelecionado, 5);
    EXPECT_EQ(w.CodDivSelecionada, 2);
}

} // namespace
