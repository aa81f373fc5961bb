#include "inventory/ui/frm_status_itens_inventario.h"

#include "framework/testing/scripted_messages.h"
#include "stock/counting_transaction.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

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
    f.stock(1, 11, 4);
    f.stock(1, 12, 5);
    f.inventario({.number = 1, .mode = "S", .type = "T"}, {10, 11});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA_ITEM SET QTD = 4 WHERE COD_LANC = 1 AND ITEM = 2"_s);
    f.appCount(1, 1, 1, 3);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    stock::TRyInventId id = f.id(1, 1, false, "S");
    id.inventoryType = u"T"_s;
    TfrmStatusItensInventario window(f.db(), id, count, Modo::Confirmacao, false, 7);
    EXPECT_TRUE(window.btnOk->isVisibleTo(&window));
    EXPECT_FALSE(window.btnAvancar->isVisibleTo(&window));
    ASSERT_EQ(window.semContagem().size(), 2); // item 2 and product 12, not an item yet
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
    f.appReading(1, 1, 1, 3, 2);
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 1));
    TfrmStatusItensInventario window(f.db(), f.id(1, 2), count, Modo::Status, true, 7);
    ASSERT_EQ(window.grdContados->model()->rowCount(), 1);
    EXPECT_EQ(text(window.grdContados, 0, u"Contagem 1"_s), u"5,000"_s);
    EXPECT_TRUE(text(window.grdContados, 0, u"Contagem 2"_s).isEmpty());
    EXPECT_TRUE(text(window.grdContados, 0, u"Qtd. Diverg."_s).isEmpty());
    EXPECT_EQ(window.btnAvancar->text(), u"Avancar Ciclo de Contagem"_s);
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
    EXPECT_EQ(window.grdNaoContados->model()->rowCount(), 1);
}

} // namespace
