/*
 * Tests the dialog that records a collection event for one title of route receipt 60, either
 * adding the title (Inclusao) or changing it (Alteracao). A test opens the dialog through the
 * fixture, types a title, optionally adds payment lines, and saves. Payment lines wait in the data
 * module's temporary dataset cdsTempCrPagto until saving writes them to the CR_ROMANEIO tables. A
 * callback given to the window reports the route to refresh, and the fixture records those calls.
 * The last test repeats an entry under several time zones and clocks.
 */
#include "collection/ui/frm_eveto_roma_cob.h"

#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using Modo = TfrmEvetoRomaCob::Modo;

namespace {

struct EventoFixture : tarvo::collection::testing::RomaCobFixture {
    QList<int> atualizacoes; // the route receipt's item grid refreshed

    // The callback captures the fixture, so the window must not outlive it; the tests declare the
    // fixture first, which makes the window go first.
    std::unique_ptr<TfrmEvetoRomaCob> janela(Modo modo)
    {
        auto w = std::make_unique<TfrmEvetoRomaCob>(dm, 60, modo,
                                                    [this](int romId) { atualizacoes << romId; });
        w->setWindowModality(Qt::ApplicationModal);
        // open() returns at once, so the test can go on driving the window while it is modal.
        w->open();
        return w;
    }

    // A payment line typed and added on the receipt page.
    static void paga(TfrmEvetoRomaCob &w, const QString &valor)
    {
        // The page is part of the test's state: saving behaves differently depending on which page
        // is in front, as the test that removes every payment shows.
        w.pgcEvetoRoma->setCurrentIndex(1);
        w.dbeVlrRec->setText(valor);
        // Chosen by the code stored in the list entry, not by position, so the order of the
        // payment forms does not matter.
        w.dblcboxFormaPagto->setCurrentIndex(w.dblcboxFormaPagto->findData(1));
        w.dbeDatPagto->setText(u"05/12/26"_s);
        w.actAdicionarExecute();
    }
};

TEST(FrmEvetoRomaCob, OpensModallyInItsModeWithItsCaptionAndFits)
{
    EventoFixture f;
    auto w = f.janela(Modo::Inclusao);
    EXPECT_EQ(w->windowTitle(), u":: Evento Cobrança ::"_s);
    EXPECT_TRUE(w->isModal());
    EXPECT_TRUE(w->btnTitulosAbertos->isVisible());
    EXPECT_EQ(w->pgcEvetoRoma->tabText(0), u"&Descrição da Ocorrência"_s);
    EXPECT_EQ(w->pgcEvetoRoma->tabText(1), u"&Recebimento"_s);
    EXPECT_EQ(w->cbbFilial->currentText().left(3), u"001"_s);
    auto *grade = w->dbgPagtos->model();
    EXPECT_EQ(grade->headerData(0, Qt::Horizontal).toString(), u"Forma de Pagamento"_s);
    EXPECT_EQ(grade->headerData(1, Qt::Horizontal).toString(), u"Valor"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmEvetoRomaCob"_s);
    // The button for open titles belongs to adding only; a second window in change mode checks
    // that it is hidden.
    auto alterar = f.janela(Modo::Alteracao);
    EXPECT_FALSE(alterar->btnTitulosAbertos->isVisible());
}

TEST(FrmEvetoRomaCob, ANewTitleIsAddedToTheRouteWithItsReceipt)
{
    EventoFixture f;
    auto w = f.janela(Modo::Inclusao);
    // Typing the title brings in its customer and total, and the number field is then locked until
    // the title is saved or refused.
    f.digita(*w, 13);
    EXPECT_EQ(w->edtCli->text(), u"CLIENTE 13"_s);
    EXPECT_EQ(w->edtVlrTotal->text(), u"100,00"_s);
    EXPECT_FALSE(w->edtNumPed->isEnabled());
    w->dblcboxOcorr->setCurrentIndex(w->dblcboxOcorr->findData(4));
    f.paga(*w, u"100,00"_s);
    EXPECT_EQ(w->edtVlrTotRec->text(), u"100,00"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    // Checks that the chosen occurrence, code 4, reached the new route item together with the
    // title.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 13 AND"
                      " COD_ORM = 4 AND TIPO = '0'"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE TITULO = 13"_s), 1);
    // One save gives exactly one refresh, for route 60.
    EXPECT_EQ(f.atualizacoes, QList<int>{60});
    // Ready for the next title.
    EXPECT_TRUE(w->edtNumPed->isEnabled());
    EXPECT_TRUE(w->edtNumPed->text().isEmpty());
    EXPECT_TRUE(f.dm.cdsTempCrPagto.IsEmpty());
}

TEST(FrmEvetoRomaCob, ATitleAlreadyInTheRouteIsRefusedAtSaveWithNothingWritten)
{
    EventoFixture f;
    auto w = f.janela(Modo::Inclusao);
    // Title 11 is already in the route. Entry and payment are both accepted; the refusal comes at
    // save.
    f.digita(*w, 11);
    f.paga(*w, u"100,00"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é permitido duplicar o título no romaneio."_s});
    // The seeded route keeps its three items and no receipt is written, so the refusal happens
    // without leaving half of the title behind.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
    // The form is cleared after a refusal too, ready for another number.
    EXPECT_TRUE(w->edtNumPed->isEnabled());
    EXPECT_TRUE(w->edtNumPed->text().isEmpty());
}

TEST(FrmEvetoRomaCob, ABatchReceivedTitleHasOnlyItsOccurrenceSaved)
{
    EventoFixture f;
    // Titles 10 and 11 are received together for 200: two instalment rows sharing one payment row
    // and one batch number.
    const int lote = f.loteGravado({10, 11}, 200);
    auto w = f.janela(Modo::Alteracao);
    f.digita(*w, 10);
    // The warning appears as soon as the title is entered, before any save, and the payment fields
    // are then disabled.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é permitido alterar a forma de recebimento "
                                           "porque foi recebido em lote"_s});
    EXPECT_FALSE(w->dbeVlrRec->isEnabled());
    EXPECT_FALSE(w->btnAdicionar->isEnabled());
    w->dblcboxOcorr->setCurrentIndex(w->dblcboxOcorr->findData(4));
    w->actSalvarExecute();
    // The occurrence can still be changed, while the batch keeps its two instalment rows and its
    // single payment.
    EXPECT_EQ(f.scalar(u"SELECT COD_ORM FROM CR_ROMANEIO_ITENS WHERE COD_PED = 10"_s).toInt(), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE LOTE = ?"_s, {lote}), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO WHERE LOTE = ?"_s, {lote}), 1);
}

TEST(FrmEvetoRomaCob, EveryPaymentRemovedAndSaved)
{
    // Runs the same removal twice, differing only in the page that is in front when saving.
    for (const bool paginaRecebimento : {true, false}) {
        SCOPED_TRACE(paginaRecebimento ? "receipt page" : "occurrence page");
        // Created inside the loop, so the second pass starts from a new fixture instead of the
        // rows left by the first.
        EventoFixture f;
        // A batch with a single title remains editable, unlike the batch of two in the previous
        // test.
        f.loteGravado({10}, 100);
        auto w = f.janela(Modo::Alteracao);
        f.digita(*w, 10);
        ASSERT_EQ(f.dm.cdsTempCrPagto.RecordCount(), 1);
        w->pgcEvetoRoma->setCurrentIndex(1);
        w->actExcluirExecute();
        EXPECT_EQ(w->edtVlrTotRec->text(), u"0,00"_s);
        // On the receipt page, saving without a payment is refused and the stored receipt stays.
        // On the occurrence page, the save goes through and deletes it.
        w->pgcEvetoRoma->setCurrentIndex(paginaRecebimento ? 1 : 0);
        w->actSalvarExecute();
        if (paginaRecebimento) {
            EXPECT_EQ(f.boxes.texts(),
                      QStringList{u"Não há forma de pagamento para este Título"_s});
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 1);
        } else {
            EXPECT_TRUE(f.boxes.empty());
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
            EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO"_s), 0);
        }
        // In both cases the title itself stays in the route; only its receipt may disappear.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_PED = 10"_s), 1);
    }
}

TEST(FrmEvetoRomaCob, AChequeTypedInTheDialogIsStoredAsItsKeyAndCancelLeavesTheLine)
{
    EventoFixture f;
    auto w = f.janela(Modo::Alteracao);
    f.digita(*w, 12);
    w->pgcEvetoRoma->setCurrentIndex(1);
    w->dblcboxFormaPagto->setCurrentIndex(w->dblcboxFormaPagto->findData(2));
    // The cheque button is enabled on leaving the payment form field, so the exit handler has to
    // run after the choice.
    w->dblcboxFormaPagtoExit();
    EXPECT_TRUE(w->btnCadChq->isEnabled());
    // DigitaCheque replaces the cheque dialog. An empty cheque is what a cancelled dialog gives,
    // and it must leave the key field empty.
    w->DigitaCheque = [] { return treasury::ChequeDigitado(); };
    w->btnCadChqClick();
    EXPECT_TRUE(w->dbeCmc7->text().isEmpty());
    // The key is built from bank, agency, account and number joined by dots: 341, 123, 45678 and
    // 1001 give "341.123.45678.1001". The parts are also stored in their own columns.
    w->DigitaCheque = [] {
        treasury::ChequeDigitado c;
        c.banco = 341;
        c.agencia = u"123"_s;
        c.conta = u"45678"_s;
        c.numero = u"1001"_s;
        return c;
    };
    w->btnCadChqClick();
    w->dbeVlrRec->setText(u"100,00"_s);
    w->dbeDatPagto->setText(u"05/12/26"_s);
    w->actAdicionarExecute();
    w->actSalvarExecute();
    QSqlQuery q = f.db.exec(u"SELECT CMC7, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ FROM"
                            " CR_ROMANEIO_PAGTO"_s);
    // Must succeed before any value is read; on failure the messages shown by the window help
    // explain why nothing was saved.
    ASSERT_TRUE(q.next()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(q.value(0).toString(), u"341.123.45678.1001"_s);
    EXPECT_EQ(q.value(1).toInt(), 341);
    EXPECT_EQ(q.value(2).toString(), u"123"_s);
    EXPECT_EQ(q.value(3).toString(), u"45678"_s);
    EXPECT_EQ(q.value(4).toString(), u"1001"_s);
}

TEST(FrmEvetoRomaCob, KeysOfTheNumberFieldAndEscape)
{
    EventoFixture f;
    auto w = f.janela(Modo::Inclusao);
    // Letters do not enter the number: "1x2p3" leaves "123". Some act as shortcuts instead, such
    // as N below, which switches the type to NF.
    QTest::keyClicks(w->edtNumPed, u"1x2p3"_s);
    EXPECT_EQ(w->edtNumPed->text(), u"123"_s);
    EXPECT_EQ(w->cbbTipo->currentText(), u"PD"_s);
    EXPECT_EQ(w->edtSerie->text(), u"0"_s);
    QTest::keyClick(w->edtNumPed, Qt::Key_N);
    EXPECT_EQ(w->cbbTipo->currentText(), u"NF"_s);
    // Esc on the payment date does not close; elsewhere it does.
    w->pgcEvetoRoma->setCurrentIndex(1);
    w->dbeDatPagto->setFocus();
    // The date field has to absorb this Escape, otherwise a user cancelling a date would lose the
    // whole entry.
    QTest::keyClick(w->dbeDatPagto, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->edtNumPed, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Closing the window refreshes the route once, even though nothing was saved.
    EXPECT_EQ(f.atualizacoes, QList<int>{60});
}

} // namespace

// A payment line's movement date is the server's day, whatever zone the workstation runs in:
// late in the evening its own date is already tomorrow in Tokyo and in UTC.
TEST(FrmEvetoRomaCob, APaymentLinesMovementDateIsTheServersDayWhateverTheMachinesZone)
{
    // Two moments 40 minutes apart on either side of midnight, so the expected day changes from 5
    // to 6 December.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 5), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 6), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        EventoFixture f;
        // Fixed before the window and the payment line exist, so the line takes its date from this
        // clock.
        f.db.setFixedClock(agora);
        auto w = f.janela(Modo::Inclusao);
        f.digita(*w, 13);
        f.paga(*w, u"100,00"_s);
        // A fatal assertion returns only from this lambda, so the remaining zone and clock
        // combinations still run.
        ASSERT_EQ(f.dm.cdsTempCrPagto.RecordCount(), 1);
        EXPECT_EQ(f.dm.cdsTempCrPagto.FieldByName(u"Data_Movto"_s).AsDate(), agora.date());
    });
}
