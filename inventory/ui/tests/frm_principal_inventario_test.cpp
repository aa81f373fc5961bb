/*
 * Drives the inventory main window, its report and its two dialogs through their public widgets
 * and handlers, with message boxes answered from a script. The fixture fills the stock and
 * captures one collector file into a new inventory, whose id then goes to the window, the report
 * or the file dialog. Window tests start from that loaded inventory, begin an alteration, move
 * rows down and then save or cancel. Answers are queued before the click that asks for them, and
 * results are read from the list models, the recorded boxes and the database.
 */
#include "inventory/ui/frm_principal_inventario.h"

#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "inventory/ui/frm_loca_inv.h"
#include "inventory/ui/frm_pesq_arq_txt.h"
#include "inventory/ui/rel_inventario_coletor.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// Branch 2 holds 3 of product 10 and 8 of product 11, while the collector counts 10 and 8, so one
// product differs from its stock and the other agrees with it.
struct Fixture : CountingFixture {
    ScriptedMessages boxes;
    int inv = 0;
    Fixture()
    {
        // The collector file names products by barcode alone, so these codes have to be in place
        // before its readings can be matched to products.
        db().exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7891000000010' WHERE COD_EMP = 1"
                  " AND COD_PROD = 10"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7891000000011' WHERE COD_EMP = 1"
                  " AND COD_PROD = 11"_s);
        stock(2, 10, 3);
        stock(2, 11, 8);
        inv = stock::InsertUS_Inventario(
            db(), 1, {0, 2, u"GIRO"_s, QDate(2026, 3, 15), u"ANA"_s, u"JOSE"_s});
        // A line is four leading digits, a 13-digit barcode and a five-digit quantity: 0001
        // 7891000000010 00004 is 4 of product 10, and the next line adds 6. The callback accepts
        // whatever it is asked, so the repeated barcode is kept. All four lines become readings,
        // the one with the unknown barcode included.
        stock::CapturaArquivoColetor(db(), 1, inv, 2,
                                     stock::LeArquivoColetor("0001789100000001000004\r\n"
                                                             "0001789100000001000006\r\n"
                                                             "0001789100000001100008\r\n"
                                                             "0001789199999999900001\r\n")
                                         .leituras,
                                     [](const QString &) { return true; });
    }
    // The window works on the fixture's database, so the fixture must outlive it. The tests
    // declare the window after the fixture, which destroys it first.
    std::unique_ptr<TfrmPrinc> located()
    {
        auto w = std::make_unique<TfrmPrinc>(db());
        w->carregaInventario(inv);
        return w;
    }
};

QStringList titles(QTableView *grid)
{
    QStringList found;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        found << grid->model()->headerData(c, Qt::Horizontal).toString();
    return found;
}

// Takes the display text from top to bottom, so a comparison fixes the order of the rows as well
// as their content.
QStringList column(QTableView *grid, int c)
{
    QStringList found;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        found << grid->model()->index(r, c).data().toString();
    return found;
}

} // namespace

TEST(FrmPrincipalInventario, LocatedInventoryShowsItsBranchAndBothListsWithTheirTitles)
{
    Fixture f;
    auto w = f.located();
    EXPECT_EQ(w->windowTitle(), u":: Gerenciamento de Inventários ::"_s);
    EXPECT_EQ(w->cbxFilial->currentData().toInt(), 2); // not its position in the list
    EXPECT_EQ(w->edtNome->text(), u"GIRO"_s);
    EXPECT_EQ(titles(w->dbgInv), (QStringList{u"Código de Barras"_s, u"Cód. Interno"_s,
                                              u"Descrição"_s, u"Qtd. Atual"_s, u"Qtd. Inv."_s}));
    EXPECT_EQ(titles(w->dbgEfeEtq), (QStringList{u"Código de Barras"_s, u"Cód. Interno"_s,
                                                 u"Descrição"_s, u"Qtd. Anterior"_s,
                                                 u"Qtd. Inv."_s}));
    // Two readings of one barcode add up; the unknown barcode is not listed.
    EXPECT_EQ(column(w->dbgInv, 0), (QStringList{u"7891000000010"_s, u"7891000000011"_s}));
    // A count that differs from the stock now is drawn in red.
    EXPECT_EQ(w->dbgInv->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    // Product 11 has 8 counted against 8 in stock: the model then returns no colour at all, not a
    // default one.
    EXPECT_FALSE(w->dbgInv->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
    // Loading an inventory does not start an alteration; saving stays disabled until
    // btnAlterarClick.
    EXPECT_TRUE(w->btnAlterar->isEnabled());
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmPrinc"_s);
}

TEST(FrmPrincipalInventario, AlteringMovesAllDownAndSavingPostsOneCountPerProduct)
{
    Fixture f;
    auto w = f.located();
    w->btnAlterarClick();
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    // Moves every row of the upper list to the lower one, which leaves the upper list empty.
    w->move(u"BTodos"_s);
    EXPECT_EQ(w->dbgInv->model()->rowCount(), 0);
    EXPECT_EQ(w->dbgEfeEtq->model()->rowCount(), 2);
    // Saving asks for a confirmation, so the answer has to be waiting before the click.
    f.boxes.answerYes();
    w->btnSalvarClick();
    // The total counts products, not readings: three known readings of two products give 2.
    EXPECT_EQ(f.boxes.texts().last(),
              u"Inventário gravado com sucesso!\nTotal de Registros atualizados: 2"_s);
    EXPECT_EQ(w->modo(), TfrmPrinc::Modo::Nenhum);
    // The count replaces the stock instead of being added to it: 4 + 6 = 10, where adding to the
    // old 3 would give 13.
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                                 " AND COD_FIL = 2 AND COD_PROD = 10"_s)
                         .toDouble(),
                     10);
    // Posted readings forbid deleting the inventory.
    w->btnExcluirClick();
    EXPECT_EQ(f.boxes.captions().last(), u"Exclusão cancelada"_s);
}

TEST(FrmPrincipalInventario, ClosingWhileAlteringIsRefusedAndCancelRestoresTheReadings)
{
    Fixture f;
    auto w = f.located();
    w->btnAlterarClick();
    w->move(u"BTodos"_s);
    // A Qt event starts out accepted, so a false flag after sendEvent shows that the window itself
    // refused to close. Sending the event directly keeps that flag readable here.
    QCloseEvent close;
    QCoreApplication::sendEvent(w.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(f.boxes.texts().last(),
              u"Click no botão Cancelar para cancelar a alteração e fechar o Inventário!"_s);
    f.boxes.answerYes();
    w->btnCancelarClick();
    // Moving had marked rows for posting; after the cancel no row may be left in state '3'.
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM US_ItensInventario WHERE InvFlg = '3'"_s)
                  .toInt(),
              0);
    EXPECT_TRUE(w->btnNovo->isEnabled());
}

TEST(FrmPrincipalInventario, ReportListsEveryReadingWithItsStateText)
{
    Fixture f;
    // The pages are dumped as text and searched for a few samples, so the check does not depend on
    // where a text is printed.
    const QString dump = report::dumpPages(TqrpRelInv(f.db(), 1, f.inv, 2));
    for (const QString &text : {u"Listagem de Inventário"_s, u"Cód. Barras"_s, u"Encontrado"_s,
                                u"GIRO"_s, u"FEIJAO"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
}

TEST(FrmPrincipalInventario, FileDialogAsksBeforeReadingReportsShortLinesAndAsksForRepeats)
{
    Fixture f;
    TfrmPesqArqTxt dialog(f.db(), 1, f.inv);
    dialog.edtArquivo->setText(u"/nao/existe.txt"_s);
    // A path that does not exist ends the attempt at once, and the dialog must not count it as
    // loaded.
    dialog.bntCarregarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Arquivo não encontrado!"_s);
    EXPECT_FALSE(dialog.carregado());

    QTemporaryDir dir;
    const QString path = dir.filePath(u"coletor.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line has 20 characters before its line end, two fewer than the 22 of a full line.
    // The second is a full one: 1 of product 11, which the inventory already holds.
    file.write("00017891000000010000\r\n0001789100000001100001\r\n");
    file.close();
    dialog.edtArquivo->setText(path);
    dialog.CodFilial = 2;
    f.boxes.answerYes().answerNo(); // capture, then refuse the repeat of FEIJAO
    dialog.bntCarregarClick();
    // One bad line and one refused line do not make the capture fail: the file still counts as
    // loaded.
    EXPECT_TRUE(dialog.carregado());
    const QStringList texts = f.boxes.texts();
    EXPECT_TRUE(texts.contains(u"Deseja capturar informações?"_s));
    EXPECT_TRUE(texts.contains(u"O ítem ( FEIJAO ) foi encontrado no Inventário\n"
                               "Deseja incluir este ítem no Inventário?"_s));
    // Other boxes appear in the same run, so the message is looked for among all of them instead
    // of at a fixed place.
    bool shortLine = false;
    for (const QString &t : texts)
        shortLine = shortLine || (t.startsWith(u"Erro na captura do arquivo texto : Linha 1"_s) &&
                                  t.contains(u"20 caracteres"_s));
    EXPECT_TRUE(shortLine) << texts.join(u" | "_s).toStdString();
    // Still the four readings of the fixture: neither the short line nor the refused repeat was
    // stored.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM US_ItensInventario"_s).toInt(), 4);
}

TEST(FrmPrincipalInventario, ChosenRowsAreBlueUntilAppliedAndEnterLeavesTheDatePickers)
{
    Fixture f;
    auto w = f.located();
    w->btnAlterarClick();
    w->move(u"BUm"_s); // the current row of "Itens do Inventário": 7891000000010
    // Asks the model again on each call, because saving changes the colour of the row.
    const auto cor = [&](int row) {
        return w->dbgEfeEtq->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    };
    ASSERT_EQ(w->dbgEfeEtq->model()->rowCount(), 1);
    EXPECT_EQ(cor(0), QColor(Qt::blue));
    f.boxes.answerYes();
    w->btnSalvarClick();
    ASSERT_EQ(w->dbgEfeEtq->model()->rowCount(), 1);
    EXPECT_NE(cor(0), QColor(Qt::blue)); // applied: state '2'

    // Sends both the press and the release, so the key works whichever of the two a widget
    // handles.
    const auto enter = [](QWidget *target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    };
    // hasFocus is true only in an active window, which a test run may not get. The checks
    // therefore also accept focusWidget, the child that would hold the focus.
    w->show();
    w->btnNovoClick();
    w->dtpData->setFocus();
    enter(w->dtpData);
    EXPECT_TRUE(w->edtNome->hasFocus() || w->focusWidget() == w->edtNome);

    // Drops the boxes recorded so far, so that the check for no boxes below speaks of the search
    // dialog alone.
    f.boxes.clear();
    TfrmLocaInv dialog(f.db(), 1);
    EXPECT_EQ(dialog.windowTitle(), u":: Localizar Inventário ::"_s);
    dialog.show();
    dialog.dtpData->setFocus();
    enter(dialog.dtpData);
    EXPECT_TRUE(dialog.btnLocalizar->hasFocus() || dialog.focusWidget() == dialog.btnLocalizar);
    EXPECT_TRUE(f.boxes.texts().isEmpty()); // the focus moved; nothing was searched
    // Cancelling the new inventory asks for a confirmation too; it ends the editing that
    // btnNovoClick began.
    f.boxes.answerYes();
    w->btnCancelarClick();
}
