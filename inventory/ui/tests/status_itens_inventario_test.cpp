/*
 * Checks the window that splits an inventory's items into counted and not counted, with one grid
 * for each. A test writes stock, inventory, readings and counts to the database, loads the count
 * object from it and hands that object to the window, so later database changes would not be in
 * it. In confirmation mode the OK button sets missing counts to zero in the object, and a separate
 * save writes them. In status mode the tests look at columns, colours, the detail rows and the
 * search. Detailed inventories show one column per cycle, simple ones a single count column.
 */
#include "inventory/ui/frm_status_itens_inventario.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/ry_graphic_tools.h"
#include "stock/counting_transaction.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using counting_test::Inventario;
using tarvo::testing::ScriptedMessages;
using Modo = TfrmStatusItensInventario::Modo;

namespace {

QStringList titles(QTableView *grid)
{
    QStringList found;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        found << grid->model()->headerData(c, Qt::Horizontal).toString();
    return found;
}

// Finds the column by its title, so the tests do not depend on the column order. A title the grid
// lacks gives column -1 and thus an empty text, just like an empty cell.
QString text(QTableView *grid, int row, const QString &title)
{
    const int column = int(titles(grid).indexOf(title));
    return grid->model()->index(row, column).data().toString();
}

TEST(StatusItensInventario, NoUncountedProductAnswersTrueWithoutShowingAnything)
{
    CountingFixture f;
    ScriptedMessages boxes;
    f.stock(1, 10, 3);
    f.inventario({.number = 1, .mode = "S"}, {10});
    // Inventory 1, item 1, cycle 1, quantity 3: the one item has its count, so nothing is left to
    // confirm.
    f.appCount(1, 1, 1, 3);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    EXPECT_TRUE(TfrmStatusItensInventario::ConfirmaItensSemContagem(f.db(), f.id(1, 1, false, "S"),
                                                                    count, 7));
    EXPECT_TRUE(boxes.empty());
}

TEST(StatusItensInventario, OkCountsEveryUncountedProductZeroAfterTheHighestItem)
{
    CountingFixture f;
    ScriptedMessages boxes;
    f.stock(1, 10, 3);
    // Product 11 is item 2 and gets no count. Product 12 has stock but is not in the inventory,
    // which matters because a total inventory covers it too.
    f.stock(1, 11, 4);
    f.stock(1, 12, 5);
    f.inventario({.number = 1, .mode = "S", .type = "T"}, {10, 11});
    // A quantity on the item is not a count: item 2 still appears as uncounted, and OK replaces
    // this 4 by 0.
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA_ITEM SET QTD = 4 WHERE COD_LANC = 1 AND ITEM = 2"_s);
    f.appCount(1, 1, 1, 3);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    stock::TRyInventId id = f.id(1, 1, false, "S");
    id.inventoryType = u"T"_s;
    TfrmStatusItensInventario window(f.db(), id, count, Modo::Confirmacao, false, 7);
    // The window is never shown, so isVisible would be false for both buttons; isVisibleTo tells
    // what would appear if it were.
    EXPECT_TRUE(window.btnOk->isVisibleTo(&window));
    EXPECT_FALSE(window.btnAvancar->isVisibleTo(&window));
    ASSERT_EQ(window.semContagem().size(), 2); // item 2 and product 12, not an item yet
    // Changes the count object in memory only. The item added for product 12 carries number 0
    // until Grava numbers it.
    window.btnOkClick();
    ASSERT_EQ(count.items.size(), 3);
    EXPECT_DOUBLE_EQ(count.items.at(1).quantity, 0);
    EXPECT_EQ(count.items.at(2).product, 12);
    EXPECT_EQ(count.items.at(2).item, 0);
    // Saved, the new item comes after the highest one, and the total inventory keeps the
    // products counted 0 (their stock is zeroed as the clerk was told).
    QString error;
    ASSERT_TRUE(count.Grava(f.db(), error)) << error.toStdString();
    ASSERT_EQ(count.items.size(), 3);
    // The highest existing item is 2, so the new one becomes 3.
    EXPECT_EQ(count.items.at(2).item, 3);
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM", 1), 3);
}

TEST(StatusItensInventario, CycleTwoItemWithOnlyACycleOneCount)
{
    CountingFixture f;
    ScriptedMessages boxes;
    f.stock(1, 10, 3);
    f.inventario({.number = 1, .cycle = 2}, {10});
    f.appReading(1, 1, 1, 2);
    // The second reading of the same item and cycle: 2 + 3 gives the 5,000 expected in the first
    // column. No cycle 2 reading is added.
    f.appReading(1, 1, 1, 3, 2);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), count, Modo::Status, true, 7);
    ASSERT_EQ(window.grdContados->model()->rowCount(), 1);
    EXPECT_EQ(text(window.grdContados, 0, u"Contagem 1"_s), u"5,000"_s);
    // No count in cycle 2 shows as empty, not as 0, and without it there is no divergence to show
    // either.
    EXPECT_TRUE(text(window.grdContados, 0, u"Contagem 2"_s).isEmpty());
    EXPECT_TRUE(text(window.grdContados, 0, u"Qtd. Diverg."_s).isEmpty());
    EXPECT_EQ(window.btnAvancar->text(), u"Avancar Ciclo de Contagem"_s);
    // The list is searched for the whole title, so the numbered columns do not match it.
    EXPECT_FALSE(titles(window.grdContados).contains(u"Contagem"_s));
}

TEST(StatusItensInventario, SimpleInventoryShowsNoCycleColumns)
{
    CountingFixture f;
    f.inventario({.number = 1, .mode = "S"}, {10});
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    TfrmStatusItensInventario window(f.db(), f.id(1, 1, false, "S"), count, Modo::Status, false, 7);
    EXPECT_TRUE(titles(window.grdContados).contains(u"Contagem"_s));
    for (QTableView *grid : {window.grdContados, window.grdNaoContados})
        EXPECT_FALSE(titles(grid).contains(u"Contagem 1"_s));
    // The item has neither a reading nor a count, so it belongs to the second grid.
    EXPECT_EQ(window.grdNaoContados->model()->rowCount(), 1);
}

// A cell without a background gives a default brush, whose colour is black. Use it where a colour
// is set; rowColour below handles the case without one.
QColor background(QTableView *grid, int row, const QString &title)
{
    return grid->model()->index(row, int(titles(grid).indexOf(title))).data(Qt::BackgroundRole).value<QBrush>().color();
}

// The row's own colour: its code cell's, or the grid's base colour when it has none.
QColor rowColour(QTableView *grid, int row)
{
    const QVariant brush = grid->model()->index(row, int(titles(grid).indexOf(u"Código"_s))).data(Qt::BackgroundRole);
    return brush.isNull() ? grid->palette().color(QPalette::Base) : brush.value<QBrush>().color();
}

QStringList detailRow(QTableView *detail, int row)
{
    QStringList texts;
    for (int c = 0; c < detail->model()->columnCount(); ++c)
        texts << detail->model()->index(row, c).data().toString();
    return texts;
}

// Detailed inventory in cycle 2: product 10 read in both cycles, 11 only in the first, 12 never.
struct CycleTwoFixture : CountingFixture {
    // Loaded once at the end of the constructor and then shared with the window under test.
    stock::TRyTransacaoContagem count;
    CycleTwoFixture()
    {
        for (int product : {10, 11, 12})
            stock(1, product, 3);
        inventario({.number = 1, .cycle = 2}, {10, 11, 12});
        // Gives the EANs 78910, 78911 and 78912, so each one ends in its product code.
        db().exec(u"UPDATE CE_TRANSACAO_AVULSA_ITEM SET EAN = '789' || COD_PROD WHERE COD_LANC = 1"_s);
        db().exec(u"UPDATE CE_TRANSACAO_AVULSA_ITEM SET DESCRICAO = 'caixa azul' WHERE ITEM = 2"_s);
        // The arguments are inventory, item, cycle and quantity, and a fifth marks the second
        // reading. Item 1 has 2 in cycle 1 and 3 + 1 = 4 in cycle 2, item 2 has 4 in cycle 1, and
        // item 3 has none.
        appReading(1, 1, 1, 2);
        appReading(1, 1, 2, 3);
        appReading(1, 1, 2, 1, 2);
        appReading(1, 2, 1, 4);
        // The counts have to agree with the sums of the readings above: 2 and 4 for item 1, 4 for
        // item 2.
        appCount(1, 1, 1, 2);
        appCount(1, 1, 2, 4);
        appCount(1, 2, 1, 4);
        // Comes last because it reads what was written above. A fatal ASSERT cannot be used in a
        // constructor, so a failed load is reported and the test goes on.
        EXPECT_TRUE(count.Carrega(db(), 1, 1));
    }
};

TEST(StatusItensInventario, ACountedItemOpensItsReadingsOfTheCurrentCycle)
{
    CycleTwoFixture f;
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), f.count, Modo::Status, false, 7);
    // Product 11 has a count from cycle 1 alone and is still among the counted ones.
    ASSERT_EQ(window.grdContados->model()->rowCount(), 2);
    EXPECT_FALSE(window.expContados->isExpanded(0));
    // Column 0 holds the button that opens and closes a row.
    const QModelIndex button = window.grdContados->model()->index(0, 0);
    // Emits the signal the grid would send for a mouse click, so the window needs no showing and
    // no screen position.
    Q_EMIT window.grdContados->clicked(button);
    ASSERT_TRUE(window.expContados->isExpanded(0));
    auto *detail = qobject_cast<QTableView *>(window.expContados->detail(0));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(titles(detail), (QStringList{u"Quantidade"_s, u"Unidade"_s, u"Local"_s,
                                           u"Conferente"_s, u"Leitura"_s}));
    ASSERT_EQ(detail->model()->rowCount(), 2); // the cycle-1 reading stays out
    // Compares quantity and unit and leaves out the other columns, such as the place and the time
    // of the reading.
    EXPECT_EQ(detailRow(detail, 0).mid(0, 2), (QStringList{u"3,000"_s, u"UN"_s}));
    EXPECT_EQ(detailRow(detail, 1).first(), u"1,000"_s);
    // A second click on the same cell closes the row again.
    Q_EMIT window.grdContados->clicked(button);
    EXPECT_FALSE(window.expContados->isExpanded(0));
    // Item 2 has no reading in cycle 2: its detail is empty.
    window.expContados->expand(1);
    EXPECT_EQ(qobject_cast<QTableView *>(window.expContados->detail(1))->model()->rowCount(), 0);
}

TEST(StatusItensInventario, ASimpleInventorysItemOpensItsCycleCounts)
{
    CountingFixture f;
    f.stock(1, 10, 3);
    f.inventario({.number = 1, .mode = "S"}, {10});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA_ITEM SET QTD = 2 WHERE COD_LANC = 1"_s);
    // A count without any reading: a simple inventory's detail is built from the counts per cycle,
    // not from single readings.
    f.appCount(1, 1, 1, 2);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    TfrmStatusItensInventario window(f.db(), f.id(1, 1, false, "S"), count, Modo::Status, false, 7);
    ASSERT_EQ(window.grdContados->model()->rowCount(), 1);
    window.expContados->expand(0);
    auto *detail = qobject_cast<QTableView *>(window.expContados->detail(0));
    ASSERT_NE(detail, nullptr);
    // These columns differ from those of a detailed inventory, which list place, checker and
    // reading.
    EXPECT_EQ(titles(detail), (QStringList{u"Contagem"_s, u"Quantidade"_s, u"Unidade"_s}));
    ASSERT_EQ(detail->model()->rowCount(), 1);
    EXPECT_EQ(detailRow(detail, 0), (QStringList{u"1"_s, u"2,000"_s, u"UN"_s}));
}

TEST(StatusItensInventario, TheCurrentCyclesColumnIsDarkened)
{
    CycleTwoFixture f;
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), f.count, Modo::Status, false, 7);
    for (QTableView *grid : {window.grdContados, window.grdNaoContados}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // An empty grid would pass the loop below without checking anything.
        ASSERT_GT(grid->model()->rowCount(), 0);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QColor own = rowColour(grid, row);
            // The darkening starts from the row's own colour, so a coloured row gets a darker
            // shade of that colour.
            EXPECT_EQ(background(grid, row, u"Contagem 2"_s), TRyGraphicTools::DarkenColor(own, 0));
            // The other cycles keep the row's colour.
            const auto brush = [grid, row](const QString &title) {
                return grid->model()->index(row, int(titles(grid).indexOf(title))).data(Qt::BackgroundRole);
            };
            // Compares the raw values, so two cells without a colour are equal as well.
            EXPECT_EQ(brush(u"Contagem 1"_s), brush(u"Código"_s));
            EXPECT_EQ(brush(u"Contagem 3"_s), brush(u"Código"_s));
        }
    }
    // The never-read product misses its first cycle: yellow, and darker in cycle 2.
    ASSERT_EQ(window.grdNaoContados->model()->rowCount(), 1);
    EXPECT_EQ(background(window.grdNaoContados, 0, u"Contagem 2"_s),
              TRyGraphicTools::DarkenColor(QColor(0xFF, 0xFF, 0xA4), 0));
}

TEST(StatusItensInventario, ASelectedRowIsItsOwnColourDarkenedWithBlackText)
{
    CycleTwoFixture f;
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), f.count, Modo::Status, false, 7);
    for (QTableView *grid : {window.grdContados, window.grdNaoContados}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // The expandable rows wrap it on the counted grid: found among the grid's delegates.
        LinhaSelecionadaEscurecida *delegate = nullptr;
        // findChildren looks for the Qt base class, and the cast then picks out the class wanted.
        for (QStyledItemDelegate *d : grid->findChildren<QStyledItemDelegate *>())
            if (auto *own = dynamic_cast<LinhaSelecionadaEscurecida *>(d))
                delegate = own;
        ASSERT_NE(delegate, nullptr);
        // This column is already darkened for the current cycle, so the test shows that the
        // selection darkens the cell's colour a step further.
        const int column = int(titles(grid).indexOf(u"Contagem 2"_s));
        // The unselected pass is the control: there the highlight must remain the one of the
        // grid's palette.
        for (bool selected : {false, true}) {
            QStyleOptionViewItem option;
            option.palette = grid->palette();
            if (selected)
                option.state |= QStyle::State_Selected;
            // Called directly, so the colours can be read from the option without painting
            // anything.
            delegate->initStyleOption(&option, grid->model()->index(0, column));
            const QColor highlight = option.palette.color(QPalette::Highlight);
            if (selected) {
                EXPECT_EQ(highlight, TRyGraphicTools::DarkenColor(background(grid, 0, u"Contagem 2"_s), 1));
                EXPECT_EQ(option.palette.color(QPalette::HighlightedText), QColor(Qt::black));
            } else {
                EXPECT_EQ(highlight, grid->palette().color(QPalette::Highlight));
            }
        }
    }
}

TEST(StatusItensInventario, PesquisarPorLocatesByCodeDescriptionOrEan)
{
    CycleTwoFixture f;
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), f.count, Modo::Status, false, 7);
    // Returns the code of the grid's current row; a search moves that row and does not filter the
    // list.
    const auto current = [](QTableView *grid) {
        return grid->model()->index(grid->currentIndex().row(), int(titles(grid).indexOf(u"Código"_s))).data().toString();
    };
    EXPECT_EQ(window.cbxPesquisarPor->currentText(), u"Código"_s);
    // The letter is refused by the edit, which leaves 11.
    QTest::keyClicks(window.edtPesquisa, u"a11"_s); // digits only for a code
    EXPECT_EQ(window.edtPesquisa->text(), u"11"_s);
    EXPECT_EQ(current(window.grdContados), u"11"_s);
    window.cbxPesquisarPor->setCurrentIndex(1);
    window.edtPesquisa->clear();
    QTest::keyClicks(window.edtPesquisa, u" CAIXA"_s);
    EXPECT_EQ(current(window.grdContados), u"11"_s);
    // Besides emptying the edit this returns to the first row, product 10.
    window.btnLimparFiltroClick();
    EXPECT_TRUE(window.edtPesquisa->text().isEmpty());
    EXPECT_EQ(current(window.grdContados), u"10"_s);
    // The page on screen is searched.
    window.cbxPesquisarPor->setCurrentIndex(2);
    // The second page is the grid of items not counted, where product 12 is the single row.
    window.pgcItens->setCurrentIndex(1);
    window.edtPesquisa->setText(u"78912"_s);
    EXPECT_EQ(current(window.grdNaoContados), u"12"_s);
    window.edtPesquisa->setText(u"999"_s); // no such EAN: the row stays
    EXPECT_EQ(current(window.grdNaoContados), u"12"_s);
}

TEST(StatusItensInventario, FitsTheClerkScreens)
{
    CycleTwoFixture f;
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), f.count, Modo::Status, true, 7);
    // Opened first, so that the window is measured with a detail showing.
    window.expContados->expand(0);
    tarvo::testing::expectFitsClerkScreens(&window, u"frmStatusItensInventario"_s);
}

} // namespace
