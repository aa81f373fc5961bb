/*
 * Drives TfrmCompCobranca against a seeded test database, calling the window's handlers directly
 * and reading its widgets back. Four of the tests start from a window already searched for
 * November 2026. A destination bank is then typed, and rows are moved between the grid of
 * available instalments and the destination totals. Message boxes are collected by the fixture, so
 * a test can check both what was shown and that nothing was said. Direct queries on CR_PARCELAS
 * show what did or did not reach the table.
 */
#include "collection/ui/frm_comp_cobranca.h"

#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "receivables/tests/composicao_fixture.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The titles and portfolios of composicao_fixture.h.
struct JanelaFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    JanelaFixture() { tarvo::receivables::testing::preparaComposicao(db); }

    std::unique_ptr<TfrmCompCobranca> janelaPesquisada()
    {
        auto w = std::make_unique<TfrmCompCobranca>(db);
        // The unique_ptr owns this window, so closing it must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is not shown here, so its show handler is run by hand before the filters are
        // filled in.
        w->FormShow();
        w->mskCmpDatIni->setText(u"01/11/26"_s);
        w->mskCmpDatFnl->setText(u"30/11/26"_s);
        w->btnCmpPesquisarClick();
        return w;
    }
    // Setting the text does not move the focus, so the exit handler is called explicitly; it is
    // the handler that looks the bank up, as the test with bank 999 shows.
    void destino(TfrmCompCobranca &w)
    {
        w.edtEnvBanco->setText(u"341"_s);
        w.edtEnvBancoExit();
    }
    // Counts instalments with a bank assigned; zero means no move was written to the table.
    int composicoes()
    {
        return count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE BANCOB IS NOT NULL"_s);
    }
};

TEST(FrmCompCobranca, OpensFromTheReceivablesMenuRowAndFits)
{
    JanelaFixture f;
    auto *janela = f.abreDoMenu<TfrmCompCobranca>(u"Composição Carteira"_s);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Composição Carteira Cobrança ::"_s);
    EXPECT_EQ(janela->cbbCmpFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(janela->sttVlrTotTit->text(), u"0,00"_s);
    EXPECT_EQ(janela->dbgParDisp->horizontalHeaderItem(8)->text(), u"Boleto"_s);
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmCompCobranca"_s);
    janela->close();
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmCompCobranca, MovingTheLastRowDownShowsTheDestinationTotals)
{
    JanelaFixture f;
    auto w = f.janelaPesquisada();
    ASSERT_EQ(w->dbgParDisp->rowCount(), 3);
    f.destino(*w);
    EXPECT_EQ(w->sttQtdTit->text(), u"0"_s);
    EXPECT_EQ(w->sttVlrTotTit->text(), u"0,00"_s);
    w->dbgParDisp->setCurrentCell(2, 0);
    // Row 2 is the last of three. Moving it leaves two rows and a total of 100,00; moving the rest
    // gives 3 titles and 300,00.
    w->btnSeqBaixoClick();
    EXPECT_EQ(w->dbgParDisp->rowCount(), 2);
    EXPECT_EQ(w->sttQtdTit->text(), u"1"_s);
    EXPECT_EQ(w->sttVlrTotTit->text(), u"100,00"_s);
    w->btnTdsAbaixoClick();
    EXPECT_EQ(w->dbgParDisp->rowCount(), 0);
    EXPECT_EQ(w->sttQtdTit->text(), u"3"_s);
    EXPECT_EQ(w->sttVlrTotTit->text(), u"300,00"_s);
    // "Todos Abaixo" with nothing left does nothing and says nothing.
    w->btnTdsAbaixoClick();
    // Brings all three rows back, so the destination count returns to zero.
    w->btnTdsAcimaClick();
    EXPECT_EQ(w->dbgParDisp->rowCount(), 3);
    EXPECT_EQ(w->sttQtdTit->text(), u"0"_s);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmCompCobranca, MoveAllWithoutDestinationSaysSoOnceAndMovesNothing)
{
    JanelaFixture f;
    auto w = f.janelaPesquisada();
    ASSERT_EQ(w->dbgParDisp->rowCount(), 3);
    w->btnTdsAbaixoClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Preencha o Código Bancário das Parcelas para Cobrança"_s});
    // A bank without a chosen portfolio neither loops nor moves.
    w->edtEnvBanco->setText(u"341"_s);
    // The exit handler is deliberately not run: the bank is filled in while the portfolio list is
    // empty.
    w->cbbEnvCarteira->clear();
    w->btnTdsAbaixoClick();
    w->btnSeqBaixoClick();
    // Still the one box from the first attempt; the two calls above added none.
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.composicoes(), 0);
    EXPECT_EQ(w->dbgParDisp->rowCount(), 3);
}

TEST(FrmCompCobranca, ARowTakenByAnotherWorkstationIsReported)
{
    JanelaFixture f;
    auto w = f.janelaPesquisada();
    f.destino(*w);
    // Changes title 10 behind the window's back, after the search, so the grid still offers it in
    // its first row.
    f.db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '237', CARCOB = '009',"
              " DT_CMP_CAR = '2026-11-20 00:00:00' WHERE TITULO = 10"_s);
    w->dbgParDisp->setCurrentCell(0, 0);
    w->btnSeqBaixoClick();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().endsWith(u"10/1 (NF)"_s));
    // The other workstation's bank 237 must survive; the attempted move to 341 may not overwrite
    // it.
    EXPECT_EQ(f.scalar(u"SELECT BANCOB FROM CR_PARCELAS WHERE TITULO = 10"_s).toString(),
              u"237"_s);
    // The taken row leaves the grid, yet it is not counted in the destination.
    EXPECT_EQ(w->dbgParDisp->rowCount(), 2);
    EXPECT_EQ(w->sttQtdTit->text(), u"0"_s);
}

TEST(FrmCompCobranca, UnknownBankAndInternalIssueChecks)
{
    JanelaFixture f;
    auto w = f.janelaPesquisada();
    w->edtEnvBanco->setText(u"999"_s);
    w->edtEnvBancoExit();
    w->chbBoletoEmitido->setChecked(true);
    w->chbBoletoEmitidoClick();
    w->btnCmpPesquisarClick();
    // Compared as a list, so the order of the messages matters as well as their texts.
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Código Bancário não cadastrado"_s,
                           u"Informe o Banco para qual o Boleto foi gerado."_s,
                           u"Selecione o Banco e a Carteira de Cobrança para qual o Boleto foi"
                           " gerado."_s}));
}

} // namespace
