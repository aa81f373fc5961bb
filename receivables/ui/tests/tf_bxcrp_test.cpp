/*
 * Drives the receivables settlement window and its open-titles dialog through their public widgets
 * and click handlers, then checks both what is displayed and what reached the database. A test
 * builds its own fixture with a database and scripted message boxes, types titles into the work
 * rows, adds payment lines, chooses the cash holder and saves. Questions need their answer queued
 * before the click that raises them, because the handler runs to its end inside the call. Nested
 * dialogs are replaced through function members of the window, or are operated by a zero-delay
 * timer when the real modal dialog has to run.
 */
#include "receivables/ui/tf_bxcrp.h"

#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/receivables_menu.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/tests/settlement_fixture.h"
#include "collection/ui/frm_canc_boleto.h"
#include "receivables/ui/frm_titulo_aberto_cliente.h"
#include "collection/ui/collection_windows.h"
#include "receivables/ui/receivables_windows.h"
#include "receivables/ui/tests/bxcrp_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

using tarvo::receivables::testing::WindowFixture;

TEST(TF_bxcrp, OpensFromTheReceivablesMenuRowAndFits)
{
    // The fixture comes first because the window works on its database. The registration further
    // down must also precede the open call, since the opener finds the window by the class name
    // held in the menu row.
    WindowFixture f;
    // A branch of a long name widens no list past the screen.
    f.db.exec(u"UPDATE TDIVISAO SET NOME_FANTASIA = 'DISTRIBUIDORA DEMONSTRACAO MATRIZ CENTRO'"_s);
    registerReceivablesWindows();
    tarvo::collection::instalaBoletoNosTitulos();
    const auto *linha = app::LinhaPorCaption(TabelaMenuReceber(), u"Baixa - C.R"_s);
    ASSERT_NE(linha, nullptr);
    QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    auto *janela = qobject_cast<TF_bxcrp *>(w);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Baixa de Títulos CR ::"_s);
    EXPECT_FALSE(janela->btnCancelarBaixa->isVisible());
    // Clicked before the size check, so the layout is measured in the state this button leaves
    // behind.
    janela->btnIntegracaoCPClick();
    tarvo::testing::expectFitsClerkScreens(janela, u"TF_bxcrp"_s);
    janela->close();
}

// The received 210,00 covers two titles of 100,00, and the surplus of 10,00 is split as interest,
// 5,00 on each. The cash movement is not split: a single row carries the full 210.
TEST(TF_bxcrp, SettlesTwoTitlesSpreadingTheInterest)
{
    WindowFixture f;
    auto w = f.janela();
    f.liquidaDois(*w);
    // Comparing the whole list, not just the last text, also proves that no other message box
    // appeared on the way.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE VR_PAGO = 105 AND JUROS = 5"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE VR_MOVIM = 210"_s), 1);
    // A successful save leaves the work grid empty for the next entry.
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

TEST(TF_bxcrp, AWrongHolderPasswordShowsThePasswordPanelAndWritesNothing)
{
    WindowFixture f;
    // The hashing limits belong to the process, not to the fixture, so they are kept here and put
    // back at the end. The checks in between are EXPECT on purpose of that order: an ASSERT would
    // return early and leave the lowered limits to the tests that follow.
    const PasswordHashLimits limites = passwordHashLimits();
    setPasswordHashLimits(minimumPasswordHashLimits());
    app::registerUsageLogRoutines();
    // The hash is made after the limits are lowered, which keeps it cheap. Holder 5 now demands a
    // password, and the one typed later does not match it.
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 5"_s,
              {hashPassword(u"caixa-5"_s)});
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    WindowFixture::paga(*w, u"100,00"_s);
    WindowFixture::caixa(*w);
    w->edtSenha->setText(u"errada"_s);
    w->btnSalvarClick();
    // The refusal is shown by the panel alone, with the field emptied for another try and no
    // message box. Both the settlement rows and the payment date are counted, so a half-written
    // settlement would be noticed.
    EXPECT_TRUE(w->pnlSenha->isVisible());
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    setPasswordHashLimits(limites);
}

// Two titles of 100,00 against 190,00 received leave 10,00 missing, which the totals report as
// discount and not as an open balance.
TEST(TF_bxcrp, TotalsAndRemovingAWorkRow)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    WindowFixture::digita(*w, 11);
    w->btnAdi_TituloClick();
    WindowFixture::paga(*w, u"190,00"_s);
    w->BitBtn2Click();
    EXPECT_EQ(f.boxes.last().text, u"******* Totais Recebido *******\n"
                                   "Desconto_____:           10,00\n"
                                   "Juros________:            0,00\n"
                                   "Valor Recebido:          190,00"_s);
    // Removal asks for confirmation, so the answer is queued first. The current cell decides which
    // row goes: row 0 is title 10, leaving title 11 and a documents total of 100,00.
    f.boxes.answerYes();
    w->DBGrid1->setCurrentCell(0, 0);
    w->btnExcluirPagtoTitClick();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(w->DBGrid1->item(0, 1)->text(), u"11"_s);
    EXPECT_EQ(w->edtVlrDocto->text(), u"100,00"_s);
}

TEST(TF_bxcrp, NothingPaidIsNotSaved)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    // Neither a payment line nor a cash holder was entered. The single message expected shows that
    // the missing payment is what gets reported.
    w->btnSalvarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há valor recebido para dar baixa no documento"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
}

// The received value is read as the clerk types it, thousands and all.
TEST(TF_bxcrp, TheReceivedValueIsReadWithItsThousandsAndRefusedWhenNotANumber)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    // The point groups thousands and the comma starts the decimals, so this is one thousand two
    // hundred thirty-four and 56 hundredths. It exceeds the title's value, which does not stop the
    // line from being added.
    WindowFixture::paga(*w, u"1.234,56"_s);
    ASSERT_EQ(w->dbgFormaPagto->rowCount(), 1);
    EXPECT_EQ(w->dbgFormaPagto->item(0, 1)->text(), u"1.234,56"_s);
    // Cleared so that the exact comparison below sees only what the malformed value raises. The
    // row count must stay at 1, since a refused value adds no payment line.
    f.boxes.clear();
    WindowFixture::paga(*w, u"12,3,4"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Valor inválido"_s});
    EXPECT_EQ(w->dbgFormaPagto->rowCount(), 1);
}

TEST(TF_bxcrp, SettledTitleShowsItsSettlementAndIsCancelledWithAReason)
{
    WindowFixture f;
    auto w = f.janela();
    f.liquidaDois(*w);
    // Typing only title 10 brings back the settlement it belongs to: both titles that were paid
    // together and their one payment line. A cancellation therefore acts on the pair.
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Título/Lote já baixado! ATENÇÃO"_s));
    EXPECT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->dbgFormaPagto->rowCount(), 1);
    EXPECT_TRUE(w->btnCancelarBaixa->isVisible());
    EXPECT_TRUE(w->btnImp->isVisible());
    // A settlement on display is not typed in.
    EXPECT_EQ(w->DBGrid1->cellWidget(0, 11), nullptr);
    EXPECT_FALSE(w->DBGrid1->item(0, 6)->flags() & Qt::ItemIsEditable);
    // The handlers are called directly because the grid offers no editor here. They must ignore
    // the change themselves: the discount stays at 0,00 and the liquidation type at LIQ.TOT.
    w->DBGrid1Editado(0, 6, u"1,00"_s);
    w->DBGrid1TipoLiq(0, u"LIQ.PAR-"_s);
    EXPECT_EQ(w->DBGrid1->item(0, 6)->text(), u"0,00"_s);
    EXPECT_EQ(w->DBGrid1->item(0, 11)->text(), u"LIQ.TOT"_s);

    // The reason dialog closed: nothing is undone.
    w->perguntaJustificativa = [] { return QString(); };
    f.boxes.answerYes();
    w->btnCancelarBaixaClick();
    EXPECT_EQ(f.boxes.last().text, MensagemSemJustificativa());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 2);

    w->perguntaJustificativa = [] { return u"Baixa lançada no cliente errado"_s; };
    f.boxes.answerYes();
    w->btnCancelarBaixaClick();
    // Both instalments are open again, although only title 10 was typed. One cancellation record
    // with the reason covers the whole settlement.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_TITULO_CANC_BX WHERE MOT_CANC_BX ="
                      " 'Baixa lançada no cliente errado'"_s),
              1);
    // With nothing settled on display any more, the cancel button hides again.
    EXPECT_FALSE(w->btnCancelarBaixa->isVisible());
}

TEST(TF_bxcrp, AnInstalmentWithABoletoIsNotAddedAndTheBoletoCanBeCancelled)
{
    // Each pass builds a fresh fixture, so the menu right inserted in the second pass cannot
    // influence the first.
    for (const bool direito : {false, true}) {
        SCOPED_TRACE(direito ? "with the right" : "without it");
        WindowFixture f;
        f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL)"
                  " VALUES (1, 8010, '10/1', '0', 1)"_s);
        // The instalment is tied to the boleto by this number, while the messages and the
        // cancelling window show the other one, 10/1.
        f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8010 WHERE TITULO = 10"_s);
        if (direito)
            f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                      " VALUES (1, 7, 'VENDAS', 6, 3)"_s);
        auto w = f.janela();
        WindowFixture::digita(*w, 10);
        // Only a user with the right is asked whether to cancel the boleto; without it the message
        // just informs. In both passes the instalment stays out of the work rows.
        if (direito)
            f.boxes.answerYes();
        w->btnAdi_TituloClick();
        EXPECT_EQ(w->DBGrid1->rowCount(), 0);
        EXPECT_TRUE(f.boxes.last().text.startsWith(u"Boleto Num.: 10/1 está relacionado"_s));
        // The window is looked up by name instead of being returned by the click, so a null
        // pointer proves that it was not opened.
        auto *cancelamento = ui::instanciaUnica<TfrmCancBoleto>(u"TfrmCancBoleto"_s);
        EXPECT_EQ(cancelamento != nullptr, direito);
        if (cancelamento) {
            EXPECT_EQ(cancelamento->edtBolID->text(), u"10/1"_s);
            EXPECT_TRUE(cancelamento->btnCancelar->isEnabled());
            EXPECT_EQ(cancelamento->windowModality(), Qt::ApplicationModal);
            // The window is application-modal; left open it would stay in front of the windows of
            // later tests.
            cancelamento->close();
        }
    }
}

TEST(TF_bxcrp, WithoutTheRightTheSettlementCannotBeCancelled)
{
    WindowFixture f;
    auto w = f.janela();
    f.liquidaDois(*w);
    // The right is removed only after the settlement is saved, so the same user can settle but no
    // longer undo.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 1 AND ITEM = 7"_s);
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    EXPECT_EQ(f.boxes.last().text, u"Título/Lote já baixado! Seu Usuário não possui permissão"
                                   " para realizar o estorno da baixa."_s);
    EXPECT_FALSE(w->btnCancelarBaixa->isVisible());
    // Hiding the button is not the only barrier: called directly, the handler checks the right
    // again, reports the refusal and leaves both settlement rows in place.
    w->btnCancelarBaixaClick();
    EXPECT_EQ(f.boxes.last().text,
              u"Seu Usuário não possui permissão para realizar o estorno da baixa."_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 2);
}

} // namespace

// CMC7 and the cheque button are open only for a payment form that is a cheque.
TEST(TF_bxcrp, TheChequeControlsFollowThePaymentForm)
{
    WindowFixture f;
    auto w = f.janela();
    EXPECT_FALSE(w->dbeCmc7->isEnabled());
    EXPECT_FALSE(w->btnCadChq->isEnabled());
    EXPECT_EQ(w->btnCadChq->toolTip(), u"Digitar Cheque"_s);
    const struct {
        QString forma;
        // The sequence switches the controls on, off, on and off again, so a state left over from
        // the previous form would show up.
        bool cheque;
    } cases[] = {{u"CHEQUE"_s, true}, {u"DINHEIRO"_s, false}, {u"CHEQUE"_s, true}, {QString(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.forma.toStdString());
        // Filled again before each choice, even while the field is disabled, because otherwise the
        // check that a non-cheque form empties it would pass on a field that was already blank.
        w->dbeCmc7->setText(u"237.1.2.3"_s);
        w->dblcboxFormaPagto->setCurrentIndex(w->dblcboxFormaPagto->findText(c.forma));
        EXPECT_EQ(w->dbeCmc7->isEnabled(), c.cheque);
        EXPECT_EQ(w->btnCadChq->isEnabled(), c.cheque);
        if (!c.cheque) {
            EXPECT_TRUE(w->dbeCmc7->text().isEmpty());
        }
    }
    EXPECT_TRUE(f.boxes.empty());
}

// A cheque keyed by hand goes with its payment line into the settlement and its cheque record.
TEST(TF_bxcrp, AChequeTypedByHandIsSavedWithThePayment)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    // Replaces the cheque dialog with fixed data, so the click below returns at once instead of
    // waiting for a user.
    w->digitaCheque = [] {
        treasury::ChequeDigitado c;
        c.banco = 237;
        c.agencia = u"1234"_s;
        c.conta = u"5678"_s;
        c.numero = u"99"_s;
        c.nome = u"JOAO"_s;
        c.cpfCnpj = u"12345678909"_s;
        return c;
    };
    w->dbeValorRec->setText(u"100,00"_s);
    // The form has to be chosen before the cheque is typed: picking CHEQUE is what enables the
    // cheque controls, and changing to another form would clear the field.
    w->dblcboxFormaPagto->setCurrentIndex(w->dblcboxFormaPagto->findText(u"CHEQUE"_s));
    w->btnCadChqClick();
    // A cheque typed by hand has no magnetic line, so the field shows bank, agency, account and
    // number joined by points: 237, 1234, 5678 and 99.
    EXPECT_EQ(w->dbeCmc7->text(), u"237.1234.5678.99"_s);
    w->dbeDataPagto->setText(u"01/12/2026"_s);
    w->btnAdicionarClick();
    ASSERT_EQ(w->dbgFormaPagto->rowCount(), 1);
    EXPECT_EQ(w->dbgFormaPagto->item(0, 4)->text(), u"237.1234.5678.99"_s);
    EXPECT_EQ(w->dbgFormaPagto->item(0, 5)->text(), u"JOAO"_s);
    EXPECT_EQ(w->dbgFormaPagto->item(0, 6)->text(), u"12345678909"_s);
    // Adding the line resets the entry, so the next payment cannot inherit this cheque.
    EXPECT_FALSE(w->dbeCmc7->isEnabled());
    EXPECT_TRUE(w->dbeCmc7->text().isEmpty());
    WindowFixture::caixa(*w);
    w->btnSalvarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    // The same cheque must land in two tables: with the payment of the settlement, where the bank
    // code is compared as a number, and in the cheque record, where it is compared as text and
    // carries the value of 100.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_BAN = 237 AND"
                      " AGENCIA = '1234' AND NUM_CHEQ = '99' AND NOME_CHEQUE = 'JOAO'"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CHEQUE WHERE COD_BAN = '237' AND"
                      " NUM_CHEQ = '99' AND CPF_CHEQUE = '12345678909' AND VALOR_CHEQ = 100"_s),
              1);
}

// A magnetic line read into CMC7 is checked and split, and the owner is asked; a broken line
// keeps the field and asks nothing.
TEST(TF_bxcrp, AMagneticLineIsSplitAndItsOwnerAsked)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    // Counts how often the owner is asked, which tells a line that was refused from one that was
    // accepted.
    int perguntas = 0;
    w->digitaProprietario = [&perguntas](QString &nome, QString &cpfCnpj) {
        ++perguntas;
        nome = u"MARIA"_s;
        cpfCnpj = u"98765432100"_s;
    };
    w->dblcboxFormaPagto->setCurrentIndex(w->dblcboxFormaPagto->findText(u"CHEQUE"_s));
    // Same line as the good one below, except that an X replaces the last digit of the first
    // block. Leaving the field triggers the check, so the exit handler is called by hand after
    // setting the text.
    w->dbeCmc7->setText(u"<3419157X<0180002345>412345678901:"_s);
    w->dbeCmc7Exit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Primeiro bloco do CMC7 inconsistente !"_s});
    EXPECT_EQ(perguntas, 0);
    f.boxes.clear();
    w->dbeCmc7->setText(u"<34191573<0180002345>412345678901:"_s);
    w->dbeCmc7Exit();
    EXPECT_EQ(perguntas, 1);
    w->dbeValorRec->setText(u"100,00"_s);
    w->dbeDataPagto->setText(u"01/12/2026"_s);
    w->btnAdicionarClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // The split parts are read from the work dataset, because the grid shows the cheque as a
    // single text.
    db::Dataset &p = w->workRows().cds_Exibir_Rec_Parc;
    ASSERT_EQ(p.RecordCount(), 1);
    p.First();
    EXPECT_EQ(p.FieldByName(u"CMC7"_s).AsString(), u"<34191573<0180002345>412345678901:"_s);
    // In the first block, 34191573, the bank is 341 and the agency 9157. The cheque number 234
    // comes from the second block without its leading zeros, and the account 456789 from the
    // middle of the third.
    EXPECT_EQ(p.FieldByName(u"COD_BAN"_s).AsInteger(), 341);
    EXPECT_EQ(p.FieldByName(u"AGENCIA"_s).AsString(), u"9157"_s);
    EXPECT_EQ(p.FieldByName(u"CONTA_CORRENTE"_s).AsString(), u"456789"_s);
    EXPECT_EQ(p.FieldByName(u"NUM_CHEQ"_s).AsString(), u"234"_s);
    EXPECT_EQ(p.FieldByName(u"NOME_CHEQUE"_s).AsString(), u"MARIA"_s);
    EXPECT_EQ(p.FieldByName(u"CPF_CNPJ_CHEQUE"_s).AsString(), u"98765432100"_s);
}

// Customer 10 owns titles 10, 11 and 12; title 12 is a forecast and is not offered.
struct TitulosClienteFixture : WindowFixture {
    // Runs after the base fixture has filled the database. The two values differ, 30 and 50, so
    // that sums and interest shares can be told apart by title.
    TitulosClienteFixture()
    {
        db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10 WHERE TITULO IN (11, 12)"_s);
        db.exec(u"UPDATE CR_TITULO SET OPERACAO = 'P' WHERE TITULO = 12"_s);
        db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 30 WHERE TITULO = 10"_s);
        db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 50 WHERE TITULO = 11"_s);
    }
    // Marks rows as a clerk would, by writing S in the settlement column. The rows must already be
    // loaded, because the cell is used without a null check.
    static void escolhe(TfrmTitulo_Aberto_Cliente &d, std::initializer_list<int> linhas)
    {
        for (int r : linhas)
            d.dbgTit_Abe_Cli->item(r, TfrmTitulo_Aberto_Cliente::ColBaixa)->setText(u"S"_s);
    }
};

// The chosen instalments replace the work rows, their sum goes to the documents total, and the
// settlement saves with the spread interest.
TEST(TfrmTitulo_Aberto_Cliente, HandsTheChosenInstalmentsToTheSettlementWindow)
{
    TitulosClienteFixture f;
    registerReceivablesWindows();
    auto w = f.janela();
    WindowFixture::digita(*w, 12);
    f.boxes.answerNo(); // the forecast typed by hand is not made effective
    w->btnAdi_TituloClick();
    bool visto = false;
    // Queued before the click, since opening the modal dialog blocks the caller in its own event
    // loop; the timer fires inside that loop and works the dialog from there. The flag is checked
    // afterwards because a failed ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, w.get(), [&] {
        auto *d = qobject_cast<TfrmTitulo_Aberto_Cliente *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->windowTitle(), u":: Titulos em aberto do Cliente ::"_s);
        tarvo::testing::expectFitsClerkScreens(d, u"TfrmTitulo_Aberto_Cliente"_s);
        d->edtCodCli->setText(u"10"_s);
        d->edtCodCliExit();
        EXPECT_EQ(d->edtCliente->text(), u"CLIENTE 10"_s);
        ASSERT_EQ(d->dbgTit_Abe_Cli->rowCount(), 2);
        EXPECT_EQ(d->dbgTit_Abe_Cli->horizontalHeaderItem(2)->text(), u"Título"_s);
        // With no row marked the dialog only warns and stays open, so the choice can still be
        // made.
        d->btnAdicionarClick();
        EXPECT_EQ(f.boxes.last().text, u"Selecione ao menos um título"_s);
        EXPECT_TRUE(d->isVisible());
        TitulosClienteFixture::escolhe(*d, {0, 1});
        d->btnSomarClick();
        // 30,00 plus 50,00; the same 80,00 must reappear as the documents total once the rows are
        // handed over.
        EXPECT_EQ(d->lblVlr_Total->text(), u"80,00"_s);
        d->btnAdicionarClick();
    });
    w->btnTit_Aberto_Cliente->click();
    EXPECT_TRUE(visto);
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->DBGrid1->item(0, 0)->text(), u"1"_s);
    EXPECT_EQ(w->DBGrid1->item(1, 1)->text(), u"11"_s);
    EXPECT_EQ(w->DBGrid1->item(1, 11)->text(), u"LIQ.TOT"_s);
    EXPECT_EQ(w->edtVlrDocto->text(), u"80,00"_s);
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    // Drops the forecast question and the dialog's warning, so the save can be compared with an
    // exact list.
    f.boxes.clear();
    WindowFixture::paga(*w, u"100,00"_s);
    WindowFixture::caixa(*w);
    w->btnSalvarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    // The surplus is 100 less 80, or 20, and it is shared equally and not in proportion to the
    // values: 10 on each title, giving 40 and 60 paid.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND VR_PAGO = 40"
                      " AND JUROS = 10"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 11 AND VR_PAGO = 60"
                      " AND JUROS = 10"_s),
              1);
}

// The hand-over stops at the first chosen instalment with a boleto; closing without choosing
// leaves an empty entry.
TEST(TfrmTitulo_Aberto_Cliente, StopsAtTheFirstBoletoAndClosingChoosesNothing)
{
    TitulosClienteFixture f;
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL)"
              " VALUES (1, 8011, '11/1', '0', 1)"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8011 WHERE TITULO = 11"_s);
    auto w = f.janela();
    // An empty replacement keeps the boleto cancelling window from opening during the hand-over.
    w->abreCancelamentoBoleto = [](const QString &) {};
    // Built directly, with the settlement window as parent and never run modally, so its handlers
    // can be called in sequence without a timer.
    TfrmTitulo_Aberto_Cliente d(f.db, w.get());
    d.edtCodCli->setText(u"10"_s);
    d.edtCodCliExit();
    ASSERT_EQ(d.dbgTit_Abe_Cli->rowCount(), 2);
    TitulosClienteFixture::escolhe(d, {0, 1});
    d.btnAdicionarClick();
    // Stopping at a boleto still closes the dialog as accepted: title 10, taken before the stop,
    // stays in the work rows, and only title 11 is left out.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.dbgTit_Abe_Cli->rowCount(), 0);
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(w->DBGrid1->item(0, 1)->text(), u"10"_s);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Boleto Num.: 11/1 está relacionado"_s));

    f.boxes.clear();
    // Rejects the dialog that the click below opens. Title 10 from the first half is gone
    // afterwards, so opening the dialog discards the previous work rows even when nothing is
    // chosen.
    QTimer::singleShot(0, w.get(), [] {
        if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            m->reject();
    });
    w->btnTit_Aberto_ClienteClick();
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_TRUE(w->edtVlrDocto->text().isEmpty());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// Partial liquidation typed in the work grid: "LIQ.PAR-" picked from the row's list proposes the
// balance; a discount typed on top is refused at the save; with it cleared the balance becomes
// the next instalment.
TEST(TF_bxcrp, PartialLiquidationTypedInTheGrid)
{
    WindowFixture f;
    auto w = f.janela();
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    WindowFixture::paga(*w, u"60,00"_s);
    // Until a partial type is picked, the 40,00 missing from the title's 100,00 counts as
    // discount.
    EXPECT_EQ(w->DBGrid1->item(0, 6)->text(), u"40,00"_s);
    EXPECT_FALSE(w->DBGrid1->item(0, 1)->flags() & Qt::ItemIsEditable);
    for (int c : {6, 7, 12, 13})
        EXPECT_TRUE(w->DBGrid1->item(0, c)->flags() & Qt::ItemIsEditable) << c;
    auto *lista = qobject_cast<QComboBox *>(w->DBGrid1->cellWidget(0, 11));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), u"LIQ.TOT"_s);
    // Qt emits this signal only for a choice made by the user, so it is raised by hand. The events
    // are then processed so that any queued update reaches the cells before they are read.
    Q_EMIT lista->textActivated(u"LIQ.PAR-"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->DBGrid1->item(0, 11)->text(), u"LIQ.PAR-"_s);
    // The missing 40,00 moves from the discount column to the balance column, with a proposed due
    // date beside it: 60,00 received plus 40,00 balance again make 100,00.
    EXPECT_EQ(w->DBGrid1->item(0, 6)->text(), u"0,00"_s);
    EXPECT_EQ(w->DBGrid1->item(0, 10)->text(), u"60,00"_s);
    EXPECT_EQ(w->DBGrid1->item(0, 12)->text(), u"40,00"_s);
    EXPECT_EQ(w->DBGrid1->item(0, 13)->text(), u"01/12/2026"_s);

    const struct {
        QString texto, mensagem, mostrado;
    } digitados[] = {{u"abc"_s, u"Valor inválido"_s, u"0,00"_s}, {u"5,00"_s, QString(), u"5,00"_s}};
    for (const auto &d : digitados) {
        SCOPED_TRACE(d.texto.toStdString());
        f.boxes.clear();
        w->DBGrid1->item(0, 6)->setText(d.texto);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.boxes.texts(), d.mensagem.isEmpty() ? QStringList{} : QStringList{d.mensagem});
        EXPECT_EQ(w->DBGrid1->item(0, 6)->text(), d.mostrado);
    }
    WindowFixture::caixa(*w);
    w->btnSalvarClick();
    // 60,00 received, 40,00 balance and 5,00 discount make 105,00 against a title of 100,00, so
    // the save is refused and no payment date is written.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Existe diferença entre o Valor Recebido."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);

    f.boxes.clear();
    // An empty cell counts as no discount, which closes the sum at 100,00 again.
    w->DBGrid1Editado(0, 6, QString());
    w->DBGrid1Editado(0, 13, u"15/12/2026"_s);
    w->btnSalvarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND PARCELA = 1 AND"
                      " VR_PAGO = 60"_s),
              1);
    // The balance becomes instalment 2 of the same title, worth 40 and still unpaid, while
    // instalment 1 is settled with 60.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND PARCELA = 2 AND"
                      " VR_PAR = 40 AND DT_PAGTO IS NULL"_s),
              1);
}

// Choosing an account fills the history with its standard one; a blank choice clears it.
TEST(TF_bxcrp, TheAccountFillsItsStandardHistory)
{
    WindowFixture f;
    f.db.exec(u"UPDATE CX_CONTAS SET HISTORICO_PADRAO = 'RECEBIMENTO DE TITULOS' WHERE"
              " COD_CTA = '101'"_s);
    auto w = f.janela();
    // Setting the index from code does not raise the activated signal, which Qt reserves for user
    // choices. It is emitted here so the window reacts as it would to a clerk.
    const auto escolhe = [&](const QVariant &conta) {
        const int i = w->cbbConta->findData(conta);
        w->cbbConta->setCurrentIndex(i);
        Q_EMIT w->cbbConta->activated(i);
    };
    escolhe(u"101"_s);
    EXPECT_EQ(w->edtHistorico->text(), u"RECEBIMENTO DE TITULOS"_s);
    escolhe(QString());
    EXPECT_TRUE(w->edtHistorico->text().isEmpty());
    WindowFixture::digita(*w, 10);
    w->btnAdi_TituloClick();
    WindowFixture::paga(*w, u"100,00"_s);
    w->cbbPortador->setCurrentIndex(w->cbbPortador->findData(5));
    escolhe(u"101"_s);
    w->btnSalvarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    // The wildcards accept other text around the standard history in the saved cash movement.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO WHERE HISTORICO LIKE"
                      " '%RECEBIMENTO DE TITULOS%'"_s),
              1);
}
