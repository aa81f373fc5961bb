// The product picker and item list of a partial inventory.

#include "stock/inventory_item_selection.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

struct SelectionFixture : counting_test::CountingFixture {
    SelectionFixture()
    {
        stock(1, 10, 5);
        stock(1, 11, 2);
        stock(1, 12, 0);
        db().exec(u"UPDATE CE_PRODUTOS SET TIPO_ITEM = '00', GRUPO = 1 WHERE COD_EMP = 1"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET TIPO_ITEM = '04', GRUPO = 2 WHERE COD_EMP = 1"
                  " AND COD_PROD = 11"_s);
    }

    QList<ProdutoParaInventario> search(const std::function<void(PesquisaItensInventario &)> &set)
    {
        PesquisaItensInventario s;
        s.company = 1;
        s.branch = 1;
        s.number = 50;
        s.allRecords = true;
        s.groups = s.classes = s.suppliers = s.makers = u"000-TODAS"_s;
        s.goodsTypes = {u"TT"_s};
        set(s);
        return TRyItensInventario::PesquisaProdutos(db(), s);
    }
};

QList<int> codes(const QList<ProdutoParaInventario> &rows)
{
    QList<int> out;
    for (const auto &row : rows)
        out << row.product.COD_PROD;
    return out;
}

} // namespace

TEST(InventoryItemSelection, MarksProductsOfThisAndOfAnotherOpenPartialInventoryOfTheCompany)
{
    SelectionFixture f;
    // Count 60 is an open partial inventory of company 1 holding 11; company 2's partial
    // inventory holds its own product 10, which does not block ours.
    f.inventario({60}, {11});
    f.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (2, 12, 'OUTRA', 'UN')"_s);
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS,"
                " TIPO_CONTAGEM_COLETOR) VALUES (2, 1, 70, 'C', '0', 'P')"_s);
    f.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD)"
                " VALUES (2, 70, 1, 10), (2, 70, 2, 12)"_s);
    // This count's own items do not count as another inventory.
    f.inventario({50}, {12});

    auto rows = f.search([](PesquisaItensInventario &s) {
        s.listed = {12};
        s.zeroStock = true;
    });
    ASSERT_EQ(codes(rows), (QList<int>{12, 10, 11})); // by description
    EXPECT_TRUE(rows.at(0).included);
    EXPECT_FALSE(rows.at(0).otherInventory);
    EXPECT_FALSE(rows.at(1).included);
    EXPECT_FALSE(rows.at(1).otherInventory);
    EXPECT_TRUE(rows.at(2).otherInventory);

    // Ticking every row picks only the one that may be added.
    for (auto &row : rows)
        row.selected = true;
    const TRyInventProductList picked = TRyItensInventario::ProdutosEscolhidos(rows, 4);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().COD_PROD, 10);
    EXPECT_EQ(picked.first().ITEM, 4);
}

TEST(InventoryItemSelection, FiltersByStockTextGroupAndGoodsType)
{
    SelectionFixture f;
    struct Case {
        const char *what;
        std::function<void(PesquisaItensInventario &)> set;
        QList<int> expected;
    };
    const Case cases[] = {
        {"zero stock hidden", [](PesquisaItensInventario &) {}, {10, 11}},
        {"zero stock shown", [](PesquisaItensInventario &s) { s.zeroStock = true; }, {12, 10, 11}},
        {"description contains",
         [](PesquisaItensInventario &s) {
             s.allRecords = false;
             s.text = u"ij"_s;
         },
         {11}},
        {"a percent sign is a letter",
         [](PesquisaItensInventario &s) {
             s.allRecords = false;
             s.text = u"%"_s;
         },
         {}},
        {"code",
         [](PesquisaItensInventario &s) {
             s.allRecords = false;
             s.mode = PesquisaItensInventario::Modo::Codigo;
             s.text = u"10"_s;
         },
         {10}},
        {"group",
         [](PesquisaItensInventario &s) {
             s.allRecords = false;
             s.groups = u"002-BEBIDAS"_s;
         },
         {11}},
        {"groups ignored with every record", [](PesquisaItensInventario &s) { s.groups = u"002-X"_s; },
         {10, 11}},
        {"goods type", [](PesquisaItensInventario &s) { s.goodsTypes = {u"04"_s}; },
         {11}},
        {"all goods types and one",
         [](PesquisaItensInventario &s) {
             s.goodsTypes = {u"TT"_s, u"00"_s};
         },
         {10}},
        {"other branch", [](PesquisaItensInventario &s) { s.branch = 2; }, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(f.search(c.set)), c.expected) << c.what;
}

TEST(InventoryItemSelection, ListsItemsWithTheirCountingStatusAndWritesThemBackCosted)
{
    SelectionFixture f;
    f.db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 2.75 WHERE COD_EMP = 1"_s);
    f.inventario({50, 1, "S"}, {10, 11});
    ASSERT_TRUE(f.db().scalar(u"SELECT COUNT(*) FROM CE_TRANSACAO_AVULSA_ITEM"_s).toInt() == 2);
    QList<ItemContagem> items(2);
    items[0].item = 1;
    items[0].product = 10;
    items[0].previousFiscal = 4;
    items[1].item = 2;
    items[1].product = 11;
    QList<ItemDaListaInventario> rows = TRyItensInventario::CarregaItens(f.db(), 1, 50, u"S"_s, items);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(TRyItensInventario::ProximoItem(rows), 3);
    EXPECT_EQ(TRyItensInventario::ListaCodigosProdutos(rows), (QList<int>{10, 11}));
    // An unsaved count has no status yet.
    for (const auto &row : TRyItensInventario::CarregaItens(f.db(), 1, 0, u"S"_s, items))
        EXPECT_EQ(row.status, 0);

    rows.removeFirst();
    ItemDaListaInventario added;
    added.item.item = 3;
    added.item.product = 12;
    rows << added;
    rows.prepend(ItemDaListaInventario{false, items[0], 0});
    TRyItensInventario::GravaItens(f.db(), 1, 1, QDate(2026, 3, 15), rows, items);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).previousFiscal.toDouble(), 4);
    EXPECT_EQ(items.at(2).product, 12);
    for (const ItemContagem &item : items)
        EXPECT_EQ(item.cost, 2.75);
}
