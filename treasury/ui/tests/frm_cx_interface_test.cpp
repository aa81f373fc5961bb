/*
 * The tests cover the window that carries receipts into the cash book: which rows can be ticked,
 * what a tick asks for, and whether the window fits a small screen. The fixture seeds one receipt
 * already carried and one that no posting parameter matches, and abre() returns the window with
 * both listed. Ticking a grid cell sets off the window's own handling, and the tests then compare
 * the cell, the totals and the entry behind the row, which must agree.
 */
#include "treasury/ui/frm_cx_interface.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"
#include "treasury/ui/frm_cx_port_cont.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// Branch 1 with holder 3 and account "1.01"; a receipt carried before (lot 1) and one without
// holder (lot 2, payment form 2 has no posting parameter).
struct JanelaInterface {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerTreasurySchema,
                                    registerInterfaceCaixaSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    JanelaInterface()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'Matriz')"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'RECEBIMENTOS', 'D')"_s);
        // Gives holder 3 to 'NF' documents paid with form 1. Form 2 has no such row, and that is
        // why the second receipt arrives without a holder.
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, COD_FIL, TIPO_DOCTO, COD_FPG,"
                " COD_PORT) VALUES (1, 1, 1, 'NF', 1, 3)"_s);
        // Lot 1 uses form 1 and has INT_CX filled, which marks it as carried; lot 2 uses form 2
        // and its null QVariant stores NULL. The titles come out as 10 and 20, and both payments
        // are 25 on 10/05/2024.
        for (const auto &[lote, fpg, intCx] :
             {std::tuple{1, 1, QVariant(u"1"_s)}, std::tuple{2, 2, QVariant()}}) {
            db.exec(u"INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                    " PARCELA, LOTE) VALUES (1, 1, ?, 'NF', '1', 1, ?)"_s,
                    {lote * 10, lote});
            db.exec(u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                    " DATA_MOVTO, INT_CX) VALUES (1, ?, 1, ?, 25, ?, ?)"_s,
                    {lote, fpg, QDate(2024, 5, 10), intCx});
        }
    }
    // Drops the context's pointer to this database before the members are destroyed.
    ~JanelaInterface() { db::TRyApplicationContext::ResetForTesting(); }

    // Returns a window that has already searched. The period and chkLanc are set before the search
    // is triggered because the search reads them; with chkLanc off, the carried receipt is listed
    // beside the open one.
    std::unique_ptr<TfrmCXInterface> abre()
    {
        auto w = std::make_unique<TfrmCXInterface>(db);
        // Ownership stays with the unique_ptr, so Qt must not delete the window when it closes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->mskDtIni->setDate(QDate(2024, 5, 1));
        w->mskDtFim->setDate(QDate(2024, 5, 31));
        w->chkLanc->setChecked(false);
        w->actLocalizar->trigger();
        return w;
    }
};

} // namespace

TEST(TfrmCXInterface, ACarriedRowCannotBeUnticked)
{
    JanelaInterface j;
    auto w = j.abre();
    ASSERT_EQ(w->dbGridCR->rowCount(), 2);
    QTableWidgetItem *marca = w->dbGridCR->item(0, 0);
    ASSERT_EQ(marca->checkState(), Qt::Checked);
    // Both receipts count here, 25 + 25. The selected total stays at zero although row 0 is
    // ticked, because a carried row is not part of what will be posted.
    EXPECT_EQ(w->lblTotalGeral->text(), u"50,00"_s);
    EXPECT_EQ(w->lblTotalSelecionado->text(), u"0,00"_s);
    // Changing the check state emits the grid's itemChanged signal, so the refusal is already
    // recorded when this call returns.
    marca->setCheckState(Qt::Unchecked);
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Este item já foi integrado e não pode ser removido!"_s});
    EXPECT_EQ(w->dbGridCR->item(0, 0)->checkState(), Qt::Checked);
    // The entry behind the row must stay marked as well, or the grid and the data would disagree.
    EXPECT_TRUE(w->lancamentos(OrigemInterfaceCaixa::Receber)[0].marcado);
}

// A row without holder opens the completing dialog: a pair that does not exist is refused and
// the dialog stays; closing it unticks the row; a good pair completes it for the posting.
TEST(TfrmCXInterface, TheCompletingDialogFillsTheRowOrUnticksIt)
{
    JanelaInterface j;
    auto w = j.abre();
    int aberturas = 0;
    bool salvar = false;
    // The window passes the dialog to this hook, which plays the clerk. It captures local
    // variables by reference, so they have to outlive each tick that may open the dialog.
    w->aoAbrirPortCont = [&](TfrmCXPortCont &d) {
        ++aberturas;
        EXPECT_EQ(d.windowTitle(), u" :: Lançamento ::"_s);
        d.dbeCodPort->setValue(3);
        // Holder 3 exists but account "9.99" does not, so the pair is refused.
        d.dbeCodCta->setText(u"9.99"_s);
        d.btnSalvarClick();
        // A QDialog's result is Rejected until it is accepted, so this shows that the refused save
        // did not accept it.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        if (salvar) {
            d.dbeCodCta->setText(u"1.01"_s);
            d.edtHistorico->setText(u"AJUSTE"_s);
            d.btnSalvarClick();
        }
    };
    // Row 1 is the receipt without a holder. With salvar false the hook never gives a good pair,
    // so the dialog ends without being accepted.
    w->dbGridCR->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Dados não encontrados!"_s});
    // The window took the tick back by itself, and doing so did not open the dialog a second time.
    EXPECT_EQ(w->dbGridCR->item(1, 0)->checkState(), Qt::Unchecked);

    salvar = true;
    // The hook repeats the bad pair and then saves "1.01" on the same dialog, so a refusal does
    // not prevent a later good save.
    w->dbGridCR->item(1, 0)->setCheckState(Qt::Checked);
    const LancamentoInterfaceCaixa &l = w->lancamentos(OrigemInterfaceCaixa::Receber)[1];
    EXPECT_TRUE(l.marcado);
    EXPECT_EQ(l.codPort.toInt(), 3);
    EXPECT_EQ(l.codCta, u"1.01"_s);
    EXPECT_EQ(w->dbGridCR->item(1, 9)->text(), u"3"_s);
    // Only the completed receipt of 25 counts; the carried row is ticked too but adds nothing.
    EXPECT_EQ(w->lblTotalSelecionado->text(), u"25,00"_s);
}

TEST(TfrmCXInterface, FitsTheSmallScreen)
{
    JanelaInterface j;
    auto w = j.abre();
    // The check returns a list of problems, so comparing it with an empty list prints what does
    // not fit when the test fails.
    EXPECT_EQ(tarvo::testing::problemasNaTela(w.get(), tarvo::testing::kTela1280), QStringList());
}
