/*
 * Checks the stock count search window and the combos of goods types. The fixture builds a
 * database with counts of two companies and puts company 1 and user 7 into the application
 * context; the window is given just the database, so this must come first. A search fills the
 * dataset that the list shows, and turning to the second page loads the count and its items from
 * there. The combo tests need neither database nor window and check how type keys, list positions
 * and ticks correspond.
 */
#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "inventory/inventory_schema.h"
#include "inventory/ui/inventory_windows.h"
#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: counts 20 (branch 1), 21 (branch 2, two items) and 121 (branch 3), entry 22;
// company 2 has a count 20 of its own. User 7 sees branches 1 and 3 when restricted.
struct Fixture {
    // The schemas are registered while this member is built, so the tables exist when the
    // constructor body inserts its rows.
    TestDatabase t{
        {app::registerAppSchema, inventory::registerInventorySchema, stock::registerStockSchema}};
    ScriptedMessages boxes;
    Fixture()
    {
        db::Database &db = t.db();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
        // HABVISFIL starts as 'N', which lets the user see all branches; the search test switches
        // it to 'S' to bring the branch rows below into force.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                " VALUES (1, 7, 'ANA', 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 1),"
                " (1, 7, 3)"_s);
        db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS,"
                " OBSERVACAO) VALUES (1, 1, 20, 'C', '0', 'GERAL'), (1, 2, 21, 'C', '1', 'SUL'),"
                " (1, 3, 121, 'C', '0', NULL), (1, 1, 22, 'E', '0', NULL),"
                " (2, 1, 20, 'C', '0', 'OUTRA')"_s);
        // The last row has the same count code 21 but belongs to company 2. A load that ignored
        // the company would show three items instead of two.
        db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD)"
                " VALUES (1, 21, 1, 10, 4), (1, 21, 2, 11, 6), (2, 21, 1, 99, 1)"_s);
    }
};

// Walks the dataset from its first row and leaves it at the end, so a caller must not rely on the
// current row afterwards. The codes keep the dataset's order, which the expected lists therefore
// fix too.
QList<int> codes(db::Dataset &d)
{
    QList<int> found;
    for (d.First(); !d.Eof(); d.Next())
        found << d.FieldByName(u"COD_LANC"_s).AsInteger();
    return found;
}

TEST(TfrmTransacaoAvulsaContagem, SearchesTheCompanysCountsByCodeOrBranch)
{
    struct Case {
        // True searches by count code, false by branch.
        bool byCode;
        // Matches the text anywhere in the code: 21 then finds 121 as well.
        bool like;
        QString text;
        bool restricted;
        // False makes the search ignore the text: 99 matches no count, yet the case expects all
        // three.
        bool condition;
        QList<int> expected;
    };
    // Code 22 is an entry, not a count, so it is not found, and abc gives an empty list without an
    // error. Branch 2 gives nothing to the restricted user, who sees branches 1 and 3. For the
    // same reason the empty text finds 20 and 121 but not 21.
    const QList<Case> cases{
        {true, false, u"21"_s, false, true, {21}},
        {true, false, u"22"_s, false, true, {}},
        {true, false, u"abc"_s, false, true, {}},
        {true, true, u"21"_s, false, true, {21, 121}},
        {false, false, u"1"_s, false, true, {20}},
        {false, false, u"2"_s, true, true, {}},
        {true, true, u""_s, true, true, {20, 121}},
        {true, false, u"99"_s, false, false, {20, 21, 121}},
    };
    Fixture f;
    TfrmTransacaoAvulsaContagem w(f.t.db());
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.windowTitle(), u":: Transações Estoque - Contagem ::"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The flag changes after the window was built, so the search has to read it afresh each
        // time and not keep the value from the start.
        f.t.db().exec(u"UPDATE TUSUARIOS SET HABVISFIL = ? WHERE COD_USER = 7"_s,
                      {c.restricted ? u"S"_s : u"N"_s});
        (c.byCode ? w.rdbOpc1 : w.rdbOpc2)->setChecked(true);
        w.chkSemelhanca->setChecked(c.like);
        w.edtTxtPesquisa->setText(c.text);
        w.PesquisaTransacoes(c.condition);
        // One window serves all the cases, so each search must also replace the rows of the one
        // before.
        EXPECT_EQ(codes(w.transacoes()), c.expected);
    }
    EXPECT_TRUE(f.boxes.empty());
}

// A branch with a long company name (its column holds 60 letters) fits the count's header
// beside the main tree on a 1280 px screen: the branch list is shown cut, its names whole.
TEST(TfrmTransacaoAvulsaContagem, ALongBranchNameKeepsTheWindowOnAClerksScreen)
{
    Fixture f;
    // 58 characters, close to the limit of the column.
    const QString name = u"Distribuidora de Alimentos e Bebidas Demonstração - Matriz"_s;
    f.t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, ?)"_s,
                  {name});
    // Built after the insert, so that the branch is there when the list is filled.
    TfrmTransacaoAvulsaContagem w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Lets the pending layout work finish before the size is measured.
    QCoreApplication::processEvents();
    ASSERT_GE(w.cbxFilial->count(), 1);
    EXPECT_TRUE(w.cbxFilial->itemText(0).contains(name)) << w.cbxFilial->itemText(0).toStdString();
    // The opener's frame takes about 8 px more than the window.
    EXPECT_LE(w.minimumSizeHint().width() + 8,
              tarvo::testing::areaJanelas(tarvo::testing::kTela1280).width());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmTransacaoAvulsaContagem, DetailPageShowsTheCountAndItsItems)
{
    Fixture f;
    TfrmTransacaoAvulsaContagem w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.edtTxtPesquisa->setText(u"21"_s);
    w.PesquisaTransacoes(true);
    // Turning to the second page is what loads the count found by the search; no further call is
    // needed.
    w.pgcPrincipal->setCurrentIndex(1);
    EXPECT_EQ(w.edtCodLanc->text(), u"21"_s);
    EXPECT_EQ(w.transacao().header.value(u"COD_DIV"_s).toInt(), 2);
    // The table holds status '1'; the page shows its text.
    EXPECT_EQ(w.edtSituacao->text(), u"Processado"_s);
    EXPECT_EQ(w.edtObservacao->text(), u"SUL"_s);
    EXPECT_TRUE(w.edtCodLanc->isReadOnly());
    EXPECT_EQ(w.transacao().items.size(), 2);

    // Nothing found: an empty page.
    w.pgcPrincipal->setCurrentIndex(0);
    w.edtTxtPesquisa->setText(u"999"_s);
    w.PesquisaTransacoes(true);
    // A tab widget reports no change when it is set to the page it already shows, which is why the
    // test went back to the first page before this second turn.
    w.pgcPrincipal->setCurrentIndex(1);
    EXPECT_TRUE(w.edtCodLanc->text().isEmpty());
    EXPECT_TRUE(w.transacao().items.isEmpty());
}

TEST(TfrmTransacaoAvulsaContagem, EveryKeyReleasedSearchesWhileTheEditHoldsText)
{
    Fixture f;
    TfrmTransacaoAvulsaContagem w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.chkSemelhanca->setChecked(true);
    // A key click is a press and a release, and the release starts the search. All three codes
    // contain a 2.
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_2);
    EXPECT_EQ(codes(w.transacoes()), (QList<int>{20, 21, 121}));
    // Letters never reach the edit; each digit narrows the list.
    QTest::keyClicks(w.edtTxtPesquisa, u"x1"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"21"_s);
    EXPECT_EQ(codes(w.transacoes()), (QList<int>{21, 121}));
    w.chkSemelhanca->setChecked(false);
    // Shift types nothing, but its release searches again. With the box now unticked 21 must match
    // exactly, so 121 drops out.
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_Shift);
    EXPECT_EQ(codes(w.transacoes()), QList<int>{21});
    // An emptied edit leaves the list as it was.
    w.edtTxtPesquisa->selectAll();
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_Backspace);
    EXPECT_TRUE(w.edtTxtPesquisa->text().isEmpty());
    EXPECT_EQ(codes(w.transacoes()), QList<int>{21});
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmTransacaoAvulsaContagem, EnterAndTheArrowsMoveToTheListWhenItHasRows)
{
    Fixture f;
    TfrmTransacaoAvulsaContagem w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QApplication::setActiveWindow(&w);
    // Without an active window hasFocus would stay false and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.edtTxtPesquisa->setFocus();
    // Nothing listed: Enter searches (and finds nothing for 9).
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_9);
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_Return);
    EXPECT_TRUE(codes(w.transacoes()).isEmpty());
    // With no row to go to, the focus stays in the edit.
    EXPECT_TRUE(w.edtTxtPesquisa->hasFocus());
    QTest::keyClick(w.edtTxtPesquisa, Qt::Key_Backspace);
    // The box is not ticked, so 2 alone finds nothing and the count appears with the second digit.
    QTest::keyClicks(w.edtTxtPesquisa, u"20"_s);
    EXPECT_EQ(codes(w.transacoes()), QList<int>{20});
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up,
                              Qt::Key_PageDown, Qt::Key_PageUp}) {
        // The previous key moved the focus to the list, so each round starts from the edit again.
        w.edtTxtPesquisa->setFocus();
        QTest::keyClick(w.edtTxtPesquisa, key);
        EXPECT_TRUE(w.grdPesquisa->hasFocus()) << int(key);
    }
}

TEST(TfrmTransacaoAvulsaContagem, ASearchErrorIsShownWithTheOriginalMessage)
{
    Fixture f;
    TfrmTransacaoAvulsaContagem w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The tables go after the window is built, so that it is the search that fails and not the
    // construction.
    f.t.db().exec(u"DROP TABLE CE_TRANSACAO_AVULSA_ITEM"_s);
    f.t.db().exec(u"DROP TABLE CE_TRANSACAO_AVULSA"_s);
    w.PesquisaTransacoes(true);
    ASSERT_EQ(f.boxes.count(), 1);
    // Compares just the fixed beginning, since the text after it comes from the database.
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ERRO ao pesquisar registros!\rMsg.Original: "_s))
        << f.boxes.last().text.toStdString();
}

TEST(TfrmTransacaoAvulsaContagem, IsRegisteredByClassName)
{
    registerInventoryWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmTransacaoAvulsaContagem"_s));
}

TEST(TRyCustomComboTipoMercadoria, FillsTheThirteenGoodsTypesWithOnlyResaleTicked)
{
    TRyCheckCombo combo;
    // An item from before must not survive the filling: with it the count would be 14.
    combo.addCheckItem(u"velho"_s);
    TRyCustomComboTipoMercadoria::Preenche(combo);
    ASSERT_EQ(combo.itemCount(), 13);
    EXPECT_EQ(combo.itemText(0), u"Todos os Tipo de Mercadoria"_s);
    EXPECT_EQ(combo.itemText(1), u"00-Mercadoria para Revenda"_s);
    EXPECT_EQ(combo.itemText(11), u"10-Outros insumos"_s);
    EXPECT_EQ(combo.itemText(12), u"99-Outras"_s);
    EXPECT_EQ(TRyCustomComboTipoMercadoria::RetornaSelecionados(combo), QStringList{u"00"_s});
    combo.unselectAll();
    EXPECT_TRUE(TRyCustomComboTipoMercadoria::RetornaSelecionados(combo).isEmpty());
    combo.setChecked(12, true);
    // Ticked after 99 but returned before it: the keys come in list order, not in the order of
    // ticking. The entry for all types has the key TT and does not hide the others.
    combo.setChecked(0, true);
    EXPECT_EQ(TRyCustomComboTipoMercadoria::RetornaSelecionados(combo),
              (QStringList{u"TT"_s, u"99"_s}));
}

TEST(TRyCustomComboTipoMercadoria, PositionsOfKeysCaseCounting)
{
    // Each key gets its own place in the result, with -1 for one that is unknown or written in
    // lower case, so positions and keys stay paired.
    EXPECT_EQ(TRyCustomComboTipoMercadoria::RetornaIndices({u"99"_s, u"XX"_s, u"tt"_s}),
              (QList<int>{12, -1, -1}));
    // Position 0 is TT, so the keys 00 to 10 stand one place after their number: 09 is at 10. Then
    // 99 follows at 12, with 11 not in the list.
    EXPECT_EQ(TRyCustomComboTipoMercadoria::RetornaIndices(
                  {u"TT"_s, u"00"_s, u"09"_s, u"99"_s, u"11"_s, u""_s}),
              (QList<int>{0, 1, 10, 12, -1, -1}));
    EXPECT_EQ(TRyCustomComboTipoMercadoria::RetornaIndice(u"05"_s), 6);
}

TEST(TRyComboTipoMercadoria, SelectsKeysWithoutFiringTheChangeHandler)
{
    TRyCheckCombo combo;
    int changes = 0;
    // Connected before the filling, so the zero expected below covers Preenche as well as both
    // selections.
    QObject::connect(&combo, &TRyCheckCombo::checkedChanged, [&changes] { ++changes; });
    TRyComboTipoMercadoria::Preenche(combo);
    TRyComboTipoMercadoria::Seleciona(combo, {u"TT"_s, u"05"_s, u"XX"_s});
    QList<int> ticked;
    for (int i = 0; i < combo.itemCount(); ++i)
        if (combo.isChecked(i))
            ticked << i;
    // TT is at 0 and 05 at 6; the unknown XX is skipped without disturbing the others.
    EXPECT_EQ(ticked, (QList<int>{0, 6}));
    EXPECT_EQ(TRyComboTipoMercadoria::RetornaSelecionados(combo),
              (QStringList{u"TT"_s, u"05"_s}));
    // An empty list of keys clears the ticks instead of leaving them alone.
    TRyComboTipoMercadoria::Seleciona(combo, {});
    EXPECT_TRUE(TRyComboTipoMercadoria::RetornaSelecionados(combo).isEmpty());
    EXPECT_EQ(changes, 0);
    // The handler is back afterwards.
    combo.selectAll();
    // Ticking all the items reports one change, not one for each item.
    EXPECT_EQ(changes, 1);
}

} // namespace
