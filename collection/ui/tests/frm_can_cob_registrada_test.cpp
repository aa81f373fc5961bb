#include "collection/ui/frm_can_cob_registrada.h"

#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Titles 10 and 11 sent on 20/11/2026 to bank 341, portfolio 109, boletos 1 and 2 registered;
// user 7 may cancel registrations.
struct CancelamentoFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    CancelamentoFixture()
    {
        direito(receivables::kItemCancelamentoRemessa);
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO)"
                " VALUES (1, '341', '109', 'SIMPLES', 'COBREBEM')"_s);
        for (int t : {10, 11}) {
            db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, SEUNUMERO)"
                    " VALUES (1, ?, ?, ?)"_s,
                    {5000 + t, t - 9, u"%1/1"_s.arg(t)});
            db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '109', BOLID = ?,"
                    " DT_CMP_CAR = '2026-11-19 00:00:00', DT_GER_ARQ_REM = ?"
                    " WHERE TITULO = ?"_s,
                    {5000 + t, QDateTime(QDate(2026, 11, 20), QTime(0, 0)), t});
        }
    }

    std::unique_ptr<TfrmCanCobRegistrada> janela()
    {
        auto w = std::make_unique<TfrmCanCobRegistrada>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FormShow();
        w->mskDatIni->setText(u"20/11/26"_s);
        w->mskDatFnl->setText(u"20/11/26"_s);
        w->edtBanco->setText(u"341"_s);
        w->edtBancoExit();
        return w;
    }
};

TEST(FrmCanCobRegistrada, OpensFromTheReceivablesMenuRowAndFits)
{
    CancelamentoFixture f;
    auto *janela = f.abreDoMenu<TfrmCanCobRegistrada>(u"Cancelamento Arq. Remessa"_s);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Cancelamento Arquivo Remessa ::"_s);
    EXPECT_EQ(janela->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(janela->dbgParCob->horizontalHeaderItem(6)->text(), u"Data Ger.Arq."_s);
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmCanCobRegistrada"_s);
    janela->close();
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmCanCobRegistrada, CancelBeforeASearchSearchesAndThenCancelsTheCurrentRow)
{
    CancelamentoFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->cbbCarteira->currentText().left(3), u"109"_s);
    w->btnCancelarClick();
    ASSERT_EQ(w->dbgParCob->rowCount(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_GER_ARQ_REM IS NOT NULL"_s), 2);
    // No question: the current row's registration is undone and the row leaves the result.
    w->dbgParCob->setCurrentCell(1, 0);
    w->btnCancelarClick();
    ASSERT_EQ(w->dbgParCob->rowCount(), 1);
    EXPECT_EQ(w->resultado().first().titulo, u"10"_s);
    w->btnCancelarClick();
    EXPECT_EQ(w->dbgParCob->rowCount(), 0);
    // On an empty result it does nothing.
    w->btnCancelarClick();
    EXPECT_TRUE(f.boxes.empty());
}

TEST(FrmCanCobRegistrada, BankAndPeriodChecks)
{
    CancelamentoFixture f;
    auto w = f.janela();
    w->edtBanco->setText(u"237"_s);
    w->edtBancoExit();
    EXPECT_EQ(w->cbbCarteira->count(), 0);
    w->edtBanco->clear();
    w->edtBancoExit();
    w->btnPesquisarClick();
    w->mskDatIni->setText(u"  /  /  "_s);
    w->btnPesquisarClick();
    ASSERT_EQ(f.boxes.count(), 3);
    EXPECT_EQ(f.boxes.texts().at(0), u"Código Bancário não cadastrado"_s);
    EXPECT_EQ(f.boxes.texts().at(1), u"Preencha o Código Bancário"_s);
    EXPECT_EQ(w->dbgParCob->rowCount(), 0);
}

} // namespace
