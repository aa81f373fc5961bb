#include "sales/tdm_venda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/order_entry_services.h"
#include "sales/sales_schema.h"
#include "stock/product_helpers.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

bool registerServerSide()
{
    stock::registerProductFunctions();
    return true;
}

// Company 1, user 1 (no seller); products:
//   1  ARROZ 5KG: boxes of 12 (CX), packages of 6 (FD), cost 7.60, location 1 (no weighing)
//   2  DISPLAY CODE: shown as "A-001"
//   123, 12345  products of the scale labels (4 and 6 digits)
//   12345678  found by code; 5 carries the bar code "12345678" and a weighing location
//   7  FRANGO: weighing location (2)
// Company 2 has a product 1 and a location 2 of its own, which must never show.
struct OrderDb {
    inline static const bool registered = registerServerSide();
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema}};
    stock::Tdm_est est{t.db()};
    std::unique_ptr<Tdm_venda> dm;

    OrderDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, COD_VEND, TIPO_EXIBICAO)"
                " VALUES (1, 1, 'MARIA', 0, 0)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_IMP_FATPDRE_PED3, CALC_PE_CONVEXATA,"
                " DESC_LIVRE_PROD_PEDVENDA, QTD_DIG_PROD_ETIQ_PADARIA, TIPO_PESQ_PROD,"
                " PERC_LUCRO_MIN_PED) VALUES (0, 'N', 'S', 4, 0, 5)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO, HAB_CAPTPESO_SEPAUT) VALUES"
                " (1, 1, 'SECOS', 'N'), (1, 2, 'FRIOS', 'S'), (2, 1, 'OUTRA', 'S')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 3, 'MERCEARIA', 'MER'), (2, 3, 'OUTRA', 'OUT')"_s);
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PE_QTD, PE_UNID, FATOR,"
            " FATORUN, VR_COMPRA, LOCALIZA, COD_PROD_STRING, PROCODBAR, CODBARRAS) VALUES"
            " (1, 1, 'ARROZ 5KG', 12, 'CX', 6, 'FD', 7.60, 1, NULL, NULL, '1'),"
            " (1, 2, 'PRODUTO COM CODIGO', NULL, NULL, NULL, NULL, NULL, 1, 'A-001', NULL, "
            "'A-001'),"
            " (1, 123, 'PAO FRANCES', NULL, NULL, NULL, NULL, 1, 2, NULL, NULL, '123'),"
            " (1, 12345, 'PAO DE QUEIJO', NULL, NULL, NULL, NULL, 2, 1, NULL, NULL, '12345'),"
            " (1, 12345678, 'ACHADO PELO CODIGO', NULL, NULL, NULL, NULL, 3, 1, NULL, NULL, NULL),"
            " (1, 5, 'ACHADO PELA BARRA', NULL, NULL, NULL, NULL, 3, 2, NULL, '12345678', '5'),"
            " (1, 7, 'FRANGO', NULL, NULL, NULL, NULL, 9, 2, NULL, NULL, '7'),"
            " (2, 1, 'OUTRA EMPRESA', 1, 'XX', 1, 'YY', 1, 1, NULL, NULL, '1')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " TIPO_MOVTO) VALUES (1, 100, 1, 0, 0, 'A', NULL), (1, 101, 1, 0, 0, 'A', NULL)"_s);
        dm = std::make_unique<Tdm_venda>(db, &est);
        dm->DataModuleCreate();
    }
    ~OrderDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    void setParam(const QString &assignment)
    {
        t.db().exec(u"UPDATE VD_PARAMETRO SET "_s + assignment);
    }
    // Items of order 100: (ITEM, COD_PROD, QTD, VR_UNIT, DESCONTO, OBS).
    void addItem(int item, const QString &code, const QVariant &qtd = 1,
                 const QVariant &unit = QVariant(), const QVariant &discount = QVariant(),
                 const QString &obs = QString(), int order = 100)
    {
        t.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " DESCONTO, VR_TOTAL, OBS, COD_SET) VALUES (1, ?, ?, ?, ?, ?, ?, 1, ?, 3)"_s,
                    {order, item, code, qtd, unit, discount, obs.isNull() ? QVariant() : obs});
    }
    void openOrder(int order = 100)
    {
        dm->tbPedido.Close();
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(order);
        dm->tbPedido.Open();
        dm->tbPed_item.Open();
    }
    QString item(const QString &field) const
    {
        return dm->tbPed_item.FieldByName(field).AsString();
    }
};

struct ItemCase {
    const char *name;
    const char *parameters; // an UPDATE of VD_PARAMETRO, or ""
    const char *keyed;
    double quantity;
    const char *obs;
    const char *descricao, *unid1, *unid2, *status, *codExibe;
};

class ItemCalculations : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemCalculations, Fields)
{
    const ItemCase &c = GetParam();
    OrderDb o;
    if (*c.parameters)
        o.setParam(QString::fromUtf8(c.parameters));
    o.addItem(1, QString::fromUtf8(c.keyed), c.quantity, 10.0, 0.0,
              c.obs ? QString::fromUtf8(c.obs) : QString());
    // The item scroll reads the label's digits as a number and refuses letters; the
    // calculation looks them up as a display code and finds nothing.
    if (QString::fromUtf8(c.name) == u"ScaleLabelNonNumericGroup"_s)
        EXPECT_THROW(o.openOrder(), ConversionError);
    else
        o.openOrder();
    EXPECT_EQ(o.item(u"DESCRICAO"_s), QString::fromUtf8(c.descricao));
    EXPECT_EQ(o.item(u"UNID1"_s), QString::fromUtf8(c.unid1));
    EXPECT_EQ(o.item(u"UNID2"_s), QString::fromUtf8(c.unid2));
    EXPECT_EQ(o.item(u"Status"_s), QString::fromUtf8(c.status));
    EXPECT_EQ(o.item(u"COD_PROD_EXIBE"_s), QString::fromUtf8(c.codExibe));
}

INSTANTIATE_TEST_SUITE_P(
    Order, ItemCalculations,
    ::testing::Values(
        // 10 of a box of 12 is less than one box: no boxes; 10 / 6 = 1.7 packages print as 1.
        ItemCase{"QuantityBelowOneBox", "", "1", 10, nullptr, "ARROZ 5KG", "", "1 FD", "", "1"},
        ItemCase{"WholeBoxes", "", "1", 24, nullptr, "ARROZ 5KG", "2 CX", "4 FD", "", "1"},
        ItemCase{"DecimalPrints", "TIPO_IMP_FATPDRE_PED3 = 1", "1", 30, nullptr, "ARROZ 5KG",
                 "2,5 CX", "5 FD", "", "1"},
        ItemCase{"OnlyWholeBoxes", "CALC_PE_CONVEXATA = 'S'", "1", 30, nullptr, "ARROZ 5KG", "",
                 "5 FD", "", "1"},
        // The free description replaces the product's unless the parameter forbids it.
        ItemCase{"FreeDescription", "", "1", 1, "ARROZ TIPO 1", "ARROZ TIPO 1", "", "", "", "1"},
        ItemCase{"FreeDescriptionOff", "DESC_LIVRE_PROD_PEDVENDA = 'N'", "1", 1, "ARROZ TIPO 1",
                 "ARROZ 5KG", "", "", "", "1"},
        ItemCase{"WeighingLocation", "", "7", 1, nullptr, "FRANGO", "", "", ".", "7"},
        // A display code with letters: internal code through the product functions.
        ItemCase{"DisplayCode", "", "A-001", 1, nullptr, "PRODUTO COM CODIGO", "", "", "", "A-001"},
        ItemCase{"InternalCodeShownAsDisplayCode", "", "2", 1, nullptr, "PRODUTO COM CODIGO", "",
                 "", "", "A-001"},
        // Scale labels: "2", the product digits, then weight or price digits.
        ItemCase{"ScaleLabelFourDigits", "", "20123456789", 1, nullptr, "PAO FRANCES", "", "", ".",
                 "123"},
        ItemCase{"ScaleLabelSixDigits", "QTD_DIG_PROD_ETIQ_PADARIA = 6", "20123456789", 1, nullptr,
                 "PAO DE QUEIJO", "", "", "", "12345"},
        ItemCase{"ScaleLabelNonNumericGroup", "", "2AB12345678", 1, nullptr, "", "", "", "", "0"},
        ItemCase{"UnknownProduct", "", "999", 1, nullptr, "", "", "", "", "999"},
        // 8 digits with bar-code search: description by COD_PROD (from 10 characters only),
        // weighing mark by PROCODBAR (from 8).
        ItemCase{"EightDigitsWithBarcodeSearch", "TIPO_PESQ_PROD = 1", "12345678", 1, nullptr,
                 "ACHADO PELO CODIGO", "", "", ".", "12345678"},
        ItemCase{"EightDigitsByCode", "", "12345678", 1, nullptr, "ACHADO PELO CODIGO", "", "", "",
                 "12345678"}),
    [](const ::testing::TestParamInfo<ItemCase> &info) { return info.param.name; });

TEST(TdmVendaItems, MarginOfTheNetPriceOverTheCost)
{
    OrderDb o;
    o.addItem(1, u"1"_s, 1, 10.00, 0.50);
    o.addItem(2, u"1"_s, 1, QVariant(), 0.50);
    o.openOrder();
    const db::Field &margin = o.dm->tbPed_item.FieldByName(u"MARGEM_LUCRO"_s);
    EXPECT_DOUBLE_EQ(margin.AsFloat(), 20.0);
    EXPECT_EQ(margin.DisplayText(), u"20,0000"_s);
    o.dm->tbPed_item.Next(); // no unit price: no margin
    EXPECT_TRUE(margin.IsNull());

    o.setParam(u"PERC_LUCRO_MIN_PED = 0"_s);
    o.openOrder();
    EXPECT_TRUE(margin.IsNull());
}

TEST(TdmVendaItems, TagTenSuspendsTheCalculations)
{
    OrderDb o;
    o.addItem(1, u"1"_s, 24, 10.0, 0.0);
    o.dm->tbPed_item.SetTag(10);
    o.openOrder();
    EXPECT_EQ(o.item(u"DESCRICAO"_s), QString());
    EXPECT_EQ(o.item(u"UNID1"_s), QString());
    o.dm->tbPed_item.SetTag(0);
    o.dm->tbPed_item.Refresh();
    EXPECT_EQ(o.item(u"UNID1"_s), u"2 CX"_s);
}

TEST(TdmVendaItems, SectorLookupOfTheCompany)
{
    OrderDb o;
    o.addItem(1, u"1"_s);
    o.openOrder();
    EXPECT_EQ(o.item(u"Setor"_s), u"MER"_s);
}

TEST(TdmVendaItems, PriceWithoutServiceIsKeptOnceTheItemIsEdited)
{
    OrderDb o;
    o.t.db().exec(
        u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
        " VR_TOTAL, VR_VENDA_ORIG, VLR_SERV) VALUES (1, 100, 1, '1', 1, 12, 12, 12, 2)"_s);
    o.openOrder();
    db::Dataset &items = o.dm->tbPed_item;
    EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_UNIT_SEM_SERVICO"_s).AsFloat(), 0);
    items.Edit();
    items.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(15);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_UNIT_SEM_SERVICO"_s).AsFloat(), 13);
    items.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(20); // taken once
    EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_UNIT_SEM_SERVICO"_s).AsFloat(), 13);
}

TEST(TdmVendaItems, DiscountOfTheCustomerServiceWindow)
{
    OrderDb o;
    o.t.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " VR_TOTAL, VR_VENDA_ORIG) VALUES (1, 100, 1, '1', 1, 8.75, 8.75, 10)"_s);
    o.openOrder();
    const db::Field &discount = o.dm->tbPed_item.FieldByName(u"DESC_ATEND_CLI"_s);
    EXPECT_TRUE(discount.IsNull());
    o.dm->PedidoAtendCliAberto = true;
    o.openOrder();
    EXPECT_DOUBLE_EQ(discount.AsFloat(), 12.5); // to the cent of a percent, as it is typed
}

// An order of 500 items, each of its own product: every calculated field of every item costs
// the products' reads of the whole order, not one read per item.
TEST(TdmVendaItems, FiveHundredItemsAreReadTogether)
{
    OrderDb o;
    db::Database &db = o.t.db();
    {
        db::Transaction tx(db);
        for (int i = 1; i <= 500; ++i) {
            db.exec(
                u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PE_QTD, PE_UNID,"
                " FATOR, FATORUN, VR_COMPRA, LOCALIZA) VALUES (1, ?, ?, 2, 'CX', 1, 'UN', 1, 2)"_s,
                {1000 + i, u"PRODUTO %1"_s.arg(i)});
            o.addItem(i, QString::number(1000 + i), 4, 2.0, 0.0);
        }
        tx.commit();
    }
    o.openOrder();
    db::Dataset &items = o.dm->tbPed_item;
    ASSERT_EQ(items.RecordCount(), 500);
    const int before = o.dm->ProdutosItens().statementCount();
    int described = 0;
    for (int row = 0; row < items.viewRowCount(); ++row) {
        for (const char *name :
             {"DESCRICAO", "UNID1", "UNID2", "Status", "MARGEM_LUCRO", "COD_PROD_EXIBE"})
            items.valueAt(row, items.FieldByName(QString::fromUtf8(name)));
        described += items.valueAt(row, items.FieldByName(u"DESCRICAO"_s)).toString() ==
                     u"PRODUTO %1"_s.arg(row + 1);
    }
    for (items.First(); !items.Eof(); items.Next())
        ASSERT_EQ(items.FieldByName(u"UNID1"_s).AsString(), u"2 CX"_s);
    EXPECT_EQ(described, 500);
    EXPECT_EQ(items.FieldByName(u"Status"_s).AsString(), u"."_s);
    // Two statements of 400 and 100 codes, read when the first item was shown.
    EXPECT_LE(o.dm->ProdutosItens().statementCount(), 2);
    EXPECT_EQ(o.dm->ProdutosItens().statementCount() - before, 0);
}

// Scale labels are translated through the product functions: all of an order's at once.
TEST(TdmVendaItems, ScaleLabelsAreTranslatedTogether)
{
    OrderDb o;
    db::Database &db = o.t.db();
    {
        db::Transaction tx(db);
        for (int i = 1; i <= 300; ++i) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, LOCALIZA)"
                    " VALUES (1, ?, ?, 1)"_s,
                    {2000 + i, u"PESADO %1"_s.arg(i)});
            o.addItem(i, u"2"_s + QString::number(2000 + i) + u"000000"_s, 1, 2.0, 0.0);
        }
        tx.commit();
    }
    o.openOrder();
    db::Dataset &items = o.dm->tbPed_item;
    int described = 0;
    for (int row = 0; row < items.viewRowCount(); ++row)
        described += items.valueAt(row, items.FieldByName(u"DESCRICAO"_s)).toString() ==
                     u"PESADO %1"_s.arg(row + 1);
    EXPECT_EQ(described, 300);
    // 300 texts in two statements, then the products in one.
    EXPECT_LE(o.dm->ProdutosItens().statementCount(), 3);
}

TEST(TdmVendaItems, AKeyedItemReadsOnlyItsProduct)
{
    OrderDb o;
    o.addItem(1, u"1"_s, 24, 10.0, 0.0);
    o.openOrder();
    db::Dataset &items = o.dm->tbPed_item;
    items.Append(); // the empty code reads as product 0
    const int read = o.dm->ProdutosItens().statementCount();
    items.FieldByName(u"ITEM"_s).SetValue(2);
    items.FieldByName(u"COD_PROD"_s).SetValue(u"7"_s);
    EXPECT_EQ(o.item(u"DESCRICAO"_s), u"FRANGO"_s);
    items.FieldByName(u"COD_PROD"_s).SetValue(u"1"_s);
    EXPECT_EQ(o.item(u"DESCRICAO"_s), u"ARROZ 5KG"_s);
    EXPECT_EQ(o.dm->ProdutosItens().statementCount(), read + 1);
}

// An order keyed item by item, each of its own product: every item hands over its own code,
// not the codes of every item keyed before it again (which made a long order quadratic).
TEST(TdmVendaItems, ItemsKeyedOneByOneHandOverEachProductOnce)
{
    constexpr int itens = 150;
    OrderDb o;
    db::Database &db = o.t.db();
    {
        db::Transaction tx(db);
        for (int i = 1; i <= itens; ++i)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, LOCALIZA)"
                    " VALUES (1, ?, ?, 1)"_s,
                    {3000 + i, u"AVULSO %1"_s.arg(i)});
        tx.commit();
    }
    o.openOrder(101);
    db::Dataset &items = o.dm->tbPed_item;
    const int before = o.dm->ProdutosItens().handedOverCount();
    int described = 0;
    for (int i = 1; i <= itens; ++i) {
        items.Append();
        items.FieldByName(u"ITEM"_s).SetValue(i);
        items.FieldByName(u"COD_PROD"_s).SetValue(QString::number(3000 + i));
        items.FieldByName(u"QTD"_s).SetValue(1);
        items.FieldByName(u"VR_UNIT"_s).SetValue(2.0);
        items.FieldByName(u"VR_TOTAL"_s).SetValue(2.0);
        described += o.item(u"DESCRICAO"_s) == u"AVULSO %1"_s.arg(i);
        items.Post();
    }
    EXPECT_EQ(described, itens);
    EXPECT_EQ(items.RecordCount(), itens);
    // Each code twice at most (as the key and as the display code it may be).
    EXPECT_LE(o.dm->ProdutosItens().handedOverCount() - before, 2 * itens);
    // Every item still shows its own product afterwards.
    for (int row = 0; row < items.viewRowCount(); ++row)
        described += items.valueAt(row, items.FieldByName(u"DESCRICAO"_s)).toString() ==
                     u"AVULSO %1"_s.arg(row + 1);
    EXPECT_EQ(described, 2 * itens);
}

// ---------------------------------------------------------------- item events

TEST(TdmVendaItems, PostWithoutQuantityOrTotalIsAbandonedOutsideTheSave)
{
    OrderDb o;
    o.openOrder();
    db::Dataset &items = o.dm->tbPed_item;
    items.Append();
    items.FieldByName(u"ITEM"_s).SetValue(1);
    items.FieldByName(u"COD_PROD"_s).SetValue(u"1"_s);
    items.FieldByName(u"QTD"_s).SetValue(2);
    EXPECT_THROW(items.Post(), db::AbortError);
    EXPECT_EQ(items.State(), db::DatasetState::Insert);

    db::Transaction save(o.t.db());
    items.Post(); // the order save checks its own values
    EXPECT_EQ(items.RecordCount(), 1);
    save.rollback();
}

TEST(TdmVendaItems, KitItemsAreNotEditedWithTagFifteen)
{
    OrderDb o;
    ScriptedMessages boxes;
    o.addItem(1, u"1"_s);
    o.addItem(2, u"7"_s);
    o.openOrder();
    Tdm_venda &dm = *o.dm;
    dm.cdsComposicoesPed.CreateDataSet();
    dm.cdsItensComposicoesPed.CreateDataSet();
    for (int kit : {1, 2}) {
        dm.cdsComposicoesPed.Append();
        dm.cdsComposicoesPed.FieldByName(u"NUM_COMP"_s).SetValue(kit);
        dm.cdsComposicoesPed.Post();
    }
    dm.cdsItensComposicoesPed.Append(); // item 2 belongs to kit 2
    dm.cdsItensComposicoesPed.FieldByName(u"ITEM"_s).SetValue(2);
    dm.cdsItensComposicoesPed.Post();
    dm.cdsComposicoesPed.First();

    dm.tbPed_item.SetTag(15);
    dm.tbPed_item.Edit(); // item 1 is no kit's
    dm.tbPed_item.Cancel();
    EXPECT_TRUE(boxes.texts().isEmpty());
    dm.tbPed_item.Next();
    EXPECT_THROW(dm.tbPed_item.Edit(), db::AbortError);
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Browse);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Impossível alterar ou excluir item pertencente à Composição!"_s});
    EXPECT_EQ(dm.cdsComposicoesPed.FieldByName(u"NUM_COMP"_s).AsInteger(), 1); // not moved

    dm.tbPed_item.SetTag(0);
    dm.tbPed_item.Edit(); // the guard only asks with Tag 15
    EXPECT_EQ(dm.tbPed_item.State(), db::DatasetState::Edit);
}

TEST(TdmVendaItems, SeparationGridResizingIsOffWhileAnItemIsEdited)
{
    OrderDb o;
    o.addItem(1, u"1"_s);
    o.openOrder();
    QList<bool> calls;
    o.dm->SepAutPedVdaColumnResize = [&](bool on) { calls << on; };
    o.dm->tbPed_item.Edit();
    o.dm->tbPed_item.Cancel();
    EXPECT_EQ(calls, (QList<bool>{false, true}));
}

TEST(TdmVendaItems, ScrollPositionsTheStockModuleOnTheProduct)
{
    OrderDb o;
    o.t.db().exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'S'"_s);
    o.t.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                  " QTD_EMPENHO) VALUES (1, 1, 7, 30, 4)"_s);
    o.addItem(1, u"1"_s);
    o.addItem(2, u"7"_s);
    o.openOrder();
    EXPECT_EQ(o.est.tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    o.dm->tbPed_item.Next();
    EXPECT_EQ(o.est.tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"FRANGO"_s);
    ASSERT_FALSE(o.est.adoqryEmpenhoVda.IsEmpty());
    EXPECT_DOUBLE_EQ(o.est.adoqryEmpenhoVda.FieldByName(u"ESTOQUE_REAL"_s).AsFloat(), 26);
    EXPECT_DOUBLE_EQ(o.dm->RetornaEstoqueReal(1, 1, 7), 26);
}

TEST(TdmVendaItems, ScrollRefusesANonNumericScaleLabelGroup)
{
    OrderDb o;
    o.addItem(1, u"1"_s);
    o.addItem(2, u"2AB12345678"_s);
    o.openOrder();
    EXPECT_THROW(o.dm->tbPed_item.Next(), ConversionError);
}

TEST(TdmVendaItems, ScrollDoesNothingInsideTheSaveTransaction)
{
    OrderDb o;
    o.addItem(1, u"1"_s);
    o.addItem(2, u"7"_s);
    o.openOrder();
    db::Transaction save(o.t.db());
    o.dm->tbPed_item.Next();
    EXPECT_EQ(o.est.tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    save.rollback();
}

// ---------------------------------------------------------------- detail links

TEST(TdmVendaLinks, ItemsAndTheirCompanionsFollowTheirMasters)
{
    OrderDb o;
    db::Database &db = o.t.db();
    o.addItem(1, u"1"_s);
    o.addItem(2, u"7"_s);
    o.addItem(1, u"123"_s, 1, QVariant(), QVariant(), QString(), 101);
    db.exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, LOTE, QTD) VALUES"
            " (1, 100, 1, 1, 'L1', 1), (1, 100, 2, 1, 'L2', 1), (1, 100, 2, 2, 'L3', 1)"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, PESO_CX) VALUES"
            " (1, 100, 2, 1, 4.5)"_s);
    Tdm_venda &dm = *o.dm;
    dm.tbPedido.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = :COD_EMP ORDER BY COD_PED"_s);
    dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm.tbPedido.Open();
    dm.tbPed_item.Open();
    dm.tbLoteMed.Open();
    dm.tbVolumes_old.Open();
    dm.tbVolumes2.CreateDataSet();
    dm.tbPed_item_imposto.Open();

    EXPECT_EQ(dm.tbPed_item.RecordCount(), 2);
    EXPECT_EQ(dm.tbLoteMed.FieldByName(u"LOTE"_s).AsString(), u"L1"_s);
    EXPECT_TRUE(dm.tbVolumes_old.IsEmpty());
    EXPECT_TRUE(dm.tbPed_item_imposto.IsEmpty());
    dm.tbVolumes2.Append(); // takes the item's key
    dm.tbVolumes2.FieldByName(u"PESO_CX"_s).SetValue(3);
    dm.tbVolumes2.Post();
    EXPECT_EQ(dm.tbVolumes2.FieldByName(u"ITEM"_s).AsInteger(), 1);

    dm.tbPed_item.Next();
    EXPECT_EQ(dm.tbLoteMed.RecordCount(), 2);
    EXPECT_EQ(dm.tbVolumes_old.RecordCount(), 1);
    EXPECT_TRUE(dm.tbVolumes2.IsEmpty());

    dm.tbPedido.Next();
    EXPECT_EQ(dm.tbPed_item.RecordCount(), 1);
    EXPECT_EQ(dm.tbPed_item.FieldByName(u"DESCRICAO"_s).AsString(), u"PAO FRANCES"_s);
    EXPECT_TRUE(dm.tbLoteMed.IsEmpty());
}

TEST(TdmVendaLinks, ItemTaxBufferMirrorsTheItem)
{
    OrderDb o;
    o.addItem(1, u"1"_s, 3, 10.0, 0.25);
    o.openOrder();
    Tdm_venda &dm = *o.dm;
    dm.tbPed_item_imposto.Open();
    dm.tbPed_item_imposto.Append();
    EXPECT_DOUBLE_EQ(dm.tbPed_item_imposto.FieldByName(u"QTD"_s).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(dm.tbPed_item_imposto.FieldByName(u"VR_TOTAL"_s).AsFloat(), 1);
    EXPECT_DOUBLE_EQ(dm.tbPed_item_imposto.FieldByName(u"VR_DESCONTO"_s).AsFloat(), 0.25);
    EXPECT_EQ(dm.tbPed_item_imposto.FieldByName(u"ITEM"_s).AsInteger(), 1);
}

TEST(TdmVendaLinks, SupplierLotOfTheChosenLots)
{
    OrderDb o;
    o.t.db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                  " LOTE_FORNECEDOR) VALUES (40, 1, 1, 1, 'FORN-40')"_s);
    o.addItem(1, u"1"_s);
    o.openOrder();
    db::Dataset &lots = o.dm->tbItemLoteValidade;
    lots.CreateDataSet();
    for (int lot : {40, 0, 41}) {
        lots.Append();
        lots.FieldByName(u"NUM_LOTE"_s).SetValue(lot);
        lots.Post();
    }
    QStringList supplier;
    for (lots.First(); !lots.Eof(); lots.Next())
        supplier << lots.FieldByName(u"LOTE_FORNECEDOR"_s).AsString();
    EXPECT_EQ(supplier, (QStringList{u"FORN-40"_s, QString(), QString()}));
}

// ---------------------------------------------------------------- boxes, lots, instalments

TEST(TdmVendaBoxes, WeighedBoxesAddUpToTheQuantity)
{
    OrderDb o;
    ScriptedMessages boxes;
    o.openOrder();
    Tdm_venda &dm = *o.dm;
    dm.tbVolumes2.CreateDataSet();
    dm.tbPed_item.Append();
    dm.tbPed_item.FieldByName(u"ITEM"_s).SetValue(1);
    dm.tbPed_item.FieldByName(u"COD_PROD"_s).SetValue(u"7"_s);
    dm.tbPed_item.FieldByName(u"QTD"_s).SetValue(0);
    const auto box = [&](const QVariant &weight) {
        dm.tbVolumes2.Append();
        dm.tbVolumes2.FieldByName(u"PESO_CX"_s).SetValue(weight);
        dm.tbVolumes2.Post();
    };
    box(12.5);
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 12.5);
    box(10);
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 22.5);

    for (const QVariant &bad : {QVariant(0), QVariant(-1), QVariant()}) {
        EXPECT_THROW(box(bad), db::AbortError);
        dm.tbVolumes2.Cancel();
    }
    EXPECT_EQ(boxes.texts(), QStringList(3, u"Informe um peso(kg) válido para a caixa!"_s));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_DOUBLE_EQ(dm.tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 22.5);
    EXPECT_EQ(dm.tbVolumes2.RecordCount(), 2);
}

TEST(TdmVendaBoxes, BoxesOutsideAnItemEditLeaveTheQuantity)
{
    OrderDb o;
    o.addItem(1, u"7"_s, 5);
    o.openOrder();
    o.dm->tbVolumes2.CreateDataSet();
    o.dm->tbVolumes2.Append();
    o.dm->tbVolumes2.FieldByName(u"PESO_CX"_s).SetValue(2);
    o.dm->tbVolumes2.Post();
    EXPECT_DOUBLE_EQ(o.dm->tbPed_item.FieldByName(u"QTD"_s).AsFloat(), 5);
}

struct LotCase {
    const char *name;
    const char *lote;
    double qtd;
    int madeDays;        // days from today; 99: empty
    int expiresDays;     // days from today; 99: empty
    const char *message; // nullptr: accepted
};

class LotChecks : public ::testing::TestWithParam<LotCase> {};

TEST_P(LotChecks, InOrder)
{
    const LotCase &c = GetParam();
    OrderDb o;
    ScriptedMessages boxes;
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    o.t.db().setFixedClock(now);
    o.addItem(1, u"1"_s);
    o.openOrder();
    db::Dataset &lots = o.dm->tbLoteMed;
    lots.Open();
    lots.Append();
    lots.FieldByName(u"SEQ"_s).SetValue(1);
    lots.FieldByName(u"LOTE"_s).SetValue(QString::fromUtf8(c.lote));
    lots.FieldByName(u"QTD"_s).SetValue(c.qtd);
    if (c.madeDays != 99)
        lots.FieldByName(u"DT_FABRIC"_s).SetValue(now.addDays(c.madeDays));
    if (c.expiresDays != 99)
        lots.FieldByName(u"DT_VALIDADE"_s).SetValue(now.addDays(c.expiresDays));
    if (!c.message) {
        lots.Post();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(lots.FieldByName(u"ITEM"_s).AsInteger(), 1);
        return;
    }
    EXPECT_THROW(lots.Post(), db::AbortError);
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(lots.State(), db::DatasetState::Insert);
}

INSTANTIATE_TEST_SUITE_P(
    Order, LotChecks,
    ::testing::Values(LotCase{"Accepted", "L1", 2, -30, 300, nullptr},
                      LotCase{"SameDay", "L1", 2, 0, 0, nullptr},
                      LotCase{"NoLot", "  ", 2, -30, 300, "Informe o código do lote!"},
                      LotCase{"NoQuantity", "L1", 0, -30, 300, "Informe a quantidade do lote!"},
                      LotCase{"NoManufacture", "L1", 2, 99, 300, "Informe a data de fabricação!"},
                      LotCase{"MadeTomorrow", "L1", 2, 1, 300,
                              "Data de Fabricação maior que a data atual!"},
                      LotCase{"NoValidity", "L1", 2, -30, 99, "Informe a data de validade!"},
                      LotCase{"ExpiresBeforeMade", "L1", 2, -30, -31,
                              "Data de Fabricação deve ser anterior à Data de Validade!"},
                      // The first failing check speaks.
                      LotCase{"SeveralFaults", "", 0, 1, 99, "Informe o código do lote!"}),
    [](const ::testing::TestParamInfo<LotCase> &info) { return info.param.name; });

TEST(TdmVendaInstalments, ConsultaParcelasPedidoAndTheKeysOfANewInstalment)
{
    OrderDb o;
    o.t.db().exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
                  " (1, 100, 2, '2026-04-10'), (1, 100, 1, '2026-03-10'), (1, 101, 1, NULL),"
                  " (2, 100, 1, NULL)"_s);
    ConsultaParcelasPedido(*o.dm, 1, 100);
    db::Dataset &parc = o.dm->tbpedido_parc;
    ASSERT_EQ(parc.RecordCount(), 2);
    EXPECT_EQ(parc.FieldByName(u"PARCELA"_s).AsInteger(), 1);
    EXPECT_EQ(parc.FieldByName(u"DT_VENCTO"_s).AsDate(), QDate(2026, 3, 10));

    const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));
    o.t.db().setFixedClock(now);
    parc.Append();
    parc.FieldByName(u"PARCELA"_s).SetValue(3);
    parc.Post();
    EXPECT_EQ(parc.FieldByName(u"COD_EMP"_s).AsInteger(), 0);
    EXPECT_EQ(parc.FieldByName(u"COD_PED"_s).AsInteger(), 0);
    EXPECT_EQ(parc.FieldByName(u"USUARIO"_s).AsInteger(), 1);
    EXPECT_EQ(parc.FieldByName(u"DATA"_s).AsDateTime(), now);
}

// ---------------------------------------------------------------- header

struct HeaderDb : OrderDb {
    HeaderDb()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES"
                " (1, 10, 'MACEIÓ'), (2, 10, 'OUTRA CIDADE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES"
                " (1, 5, 'JOÃO'), (1, 6, 'ANA'), (2, 5, 'OUTRO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO,"
                " CIDADE, ENDERECO, NUMERO, CEP, VENDEDOR, VENDEDOR2, VENDEDOR3) VALUES"
                " (1, 50, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'CENTRO', 10, 'RUA A', '12',"
                " '57000000', 5, NULL, NULL),"
                " (1, 51, 'PADARIA DO ZE LTDA', 'PADARIA DO ZE', 'FAROL', 10, 'RUA B', '3',"
                " '57000001', 6, NULL, 5)"_s);
        db.exec(
            u"UPDATE PV_PEDIDO SET COD_CLI = 50, COD_VEND = 5, TIPO_MOVTO = 1 WHERE COD_PED = 100"_s);
        db.exec(
            u"UPDATE PV_PEDIDO SET COD_CLI = 51, COD_VEND = 6, SITUACAO = 'C' WHERE COD_PED = 101"_s);
    }
    QString header(const QString &field) const
    {
        return dm->tbPedido.FieldByName(field).AsString();
    }
};

TEST(TdmVendaHeader, CustomerSellerSituationAndMovementType)
{
    HeaderDb o;
    o.openOrder(100);
    EXPECT_EQ(o.header(u"NOME_CLI"_s), u"BOM PRECO"_s);
    EXPECT_EQ(o.header(u"RAZAO_SOCIAL"_s), u"MERCADO BOM PRECO LTDA"_s);
    EXPECT_EQ(o.header(u"BAIRRO"_s), u"CENTRO"_s);
    EXPECT_EQ(o.header(u"Cidade"_s), u"MACEIÓ"_s);
    EXPECT_EQ(o.header(u"NOME_VEND"_s), u"JOÃO"_s);
    EXPECT_EQ(o.header(u"DESC_SIT"_s), u"ABERTO"_s);
    EXPECT_EQ(o.header(u"APELIDO_TIPO_MOVTO"_s), u"VENDA"_s);

    o.openOrder(101); // cancelled, no movement type
    EXPECT_EQ(o.header(u"DESC_SIT"_s), QString());
    EXPECT_EQ(o.header(u"APELIDO_TIPO_MOVTO"_s), QString());
    EXPECT_EQ(o.header(u"NOME_VEND"_s), u"ANA"_s);
}

TEST(TdmVendaHeader, SituationTexts)
{
    HeaderDb o;
    const QList<QPair<const char *, const char *>> cases{
        {"A", "ABERTO"}, {"S", "P/SEPARAÇÃO"}, {"P", "EM PROCESSO"}, {"F", "CONCLUIDO"}, {"C", ""},
        {"X", ""}};
    for (const auto &[code, description] : cases) {
        o.t.db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = ? WHERE COD_PED = 100"_s,
                      {QString::fromUtf8(code)});
        o.openOrder(100);
        EXPECT_EQ(o.header(u"DESC_SIT"_s), QString::fromUtf8(description)) << code;
    }
}

TEST(TdmVendaHeader, AUserBoundToASellerSeesOnlyThatSellersCustomers)
{
    HeaderDb o;
    o.t.db().exec(u"UPDATE TUSUARIOS SET COD_VEND = 5, TIPO_EXIBICAO = 1"_s);
    o.openOrder(100);                                                // VENDEDOR 5
    EXPECT_EQ(o.header(u"NOME_CLI"_s), u"MERCADO BOM PRECO LTDA"_s); // corporate name shown
    o.openOrder(101);                                                // seller 5 as VENDEDOR3
    EXPECT_EQ(o.header(u"NOME_CLI"_s), u"PADARIA DO ZE LTDA"_s);

    o.t.db().exec(u"UPDATE TUSUARIOS SET COD_VEND = 6"_s);
    o.openOrder(100); // outside the portfolio of seller 6
    EXPECT_EQ(o.header(u"NOME_CLI"_s), u"CONSUMIDOR"_s);
    EXPECT_EQ(o.header(u"BAIRRO"_s), QString());
    EXPECT_EQ(o.header(u"Cidade"_s), QString());
    EXPECT_EQ(o.header(u"RAZAO_SOCIAL"_s), QString());
}

TEST(TdmVendaHeader, IntegratorMarkDefaultsToN)
{
    HeaderDb o;
    o.openOrder(100);
    o.dm->tbPedido.Edit();
    o.dm->tbPedido.FieldByName(u"PEDIDO_INTEGRADOR"_s).SetValue(u" "_s);
    o.dm->tbPedido.Post();
    EXPECT_EQ(o.header(u"PEDIDO_INTEGRADOR"_s), u"N"_s);
}

TEST(TdmVendaHeader, SeparationPrintAddressAndBonusOrder)
{
    HeaderDb o;
    db::Database &db = o.t.db();
    db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO, CIDADE,"
            " CEP) VALUES (1, 101, 'AV. ENTREGA', '900', 'PONTA VERDE', 10, '57035000')"_s);
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES"
            " (1, 300, 100), (2, 400, 101)"_s);
    o.addItem(1, u"1"_s, 24);
    o.addItem(2, u"7"_s, 1);
    o.addItem(3, u"0"_s, 1);
    Tdm_venda &dm = *o.dm;
    dm.tbPedidoRomSepIV.setSql(
        u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = :COD_EMP ORDER BY COD_PED"_s);
    dm.tbPedidoRomSepIV.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm.tbPedidoRomSepIV.Open();
    const auto field = [&](const char *name) {
        return dm.tbPedidoRomSepIV.FieldByName(QString::fromUtf8(name)).AsString();
    };
    // Order 100: the customer's address.
    EXPECT_EQ(field("NOME_CLI"), u"BOM PRECO"_s);
    EXPECT_EQ(field("ENDERECO"), u"RUA A"_s);
    EXPECT_EQ(field("NUMERO"), u"12"_s);
    EXPECT_EQ(field("CEP"), u"57000000"_s);
    EXPECT_EQ(field("CIDADE"), u"MACEIÓ"_s);
    EXPECT_EQ(field("NOME_VEND"), u"JOÃO"_s);
    EXPECT_EQ(field("COD_PED_BON"), u"300"_s);
    // Order 101: its delivery address; its bonus link belongs to another company.
    dm.tbPedidoRomSepIV.Next();
    EXPECT_EQ(field("ENDERECO"), u"AV. ENTREGA"_s);
    EXPECT_EQ(field("BAIRRO"), u"PONTA VERDE"_s);
    EXPECT_EQ(field("CIDADE"), u"MACEIÓ"_s);
    EXPECT_EQ(field("CEP"), u"57035000"_s);
    EXPECT_TRUE(dm.tbPedidoRomSepIV.FieldByName(u"COD_PED_BON"_s).IsNull());

    db::Dataset &items = dm.tbPed_itemRomSepIV;
    items.ParamByName(u"COD_EMP"_s).SetValue(1);
    items.ParamByName(u"COD_PED"_s).SetValue(100);
    items.Open();
    EXPECT_EQ(items.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(items.FieldByName(u"UNID1"_s).AsString(), u"2 CX"_s);
    EXPECT_EQ(items.FieldByName(u"UNID2"_s).AsString(), u"4 FD"_s);
    items.Next();
    EXPECT_EQ(items.FieldByName(u"STATUS"_s).AsString(), u"."_s);
    items.Next();
    EXPECT_EQ(items.FieldByName(u"UNID2"_s).AsString(), QString());
}

TEST(TdmVendaModule, CreationOpensTheCompanysLookups)
{
    OrderDb o;
    db::Database &db = o.t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, CLI_PDR) VALUES"
            " (1, 1, 'CAIXA 1', 999), (2, 1, 'OUTRO', 1)"_s);
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'JOÃO'),"
            " (2, 6, 'OUTRO')"_s);
    Tdm_venda dm(db, &o.est);
    dm.DataModuleCreate();
    EXPECT_EQ(dm.adodtsFilParam.RecordCount(), 2);
    EXPECT_EQ(dm.adodtsFilParam.FieldByName(u"Filial"_s).AsString(), u"001-MATRIZ"_s);
    EXPECT_EQ(dm.adodtsLckFilEstPedVdItens.FieldByName(u"FILIAL"_s).AsString(), u"001"_s);
    EXPECT_EQ(dm.adoqryLckCaixa.RecordCount(), 1);
    EXPECT_EQ(dm.adoqryLckCaixa.FieldByName(u"CLI_PDR"_s).AsInteger(), 999);
    EXPECT_EQ(dm.adodtsLckVendedor.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsLckVendedor.FieldByName(u"NOME"_s).AsString(), u"JOÃO"_s);

    dm.adodtsFilParam.Close();
    dm.ReabreAposReconexao();
    EXPECT_TRUE(dm.adodtsFilParam.Active());
    EXPECT_TRUE(dm.tbPedido.Active());
}

TEST(TdmVendaModule, BoxLabelsOfAnOrder)
{
    OrderDb o;
    // Order 100 is finalised with two volumes: one row per label, under the current user.
    o.t.db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F', VOLUME = '2' WHERE COD_PED = 100"_s);
    o.t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL)"
                  " VALUES (1, 0, 'MERCADO', 'MERCADO LTDA')"_s);
    const QStringList colunas{u"COD_EMP"_s, u"COD_PED"_s, u"ID_ETIQ"_s, u"DESC_VOL"_s,
                              u"NOME_USUARIO"_s, u"PED_CODEBAR"_s};
    const auto resumo = [&](const db::RowSet &rows) {
        QList<QVariantList> out;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QVariantList linha;
            for (const QString &c : colunas)
                linha << rows.value(r, c).toString();
            out << linha;
        }
        return out;
    };
    struct Caso {
        int pedido;
        int tipo;
        QList<QVariantList> linhas;
    };
    const Caso casos[] = {
        {100, 2,
         {{u"1"_s, u"100"_s, u"1"_s, u"1 / 2"_s, u"MARIA"_s, u"000000100001"_s},
          {u"1"_s, u"100"_s, u"2"_s, u"2 / 2"_s, u"MARIA"_s, u"000000100002"_s}}},
        // Without volumes: one row with no label.
        {101, 1, {{u"1"_s, u"101"_s, u""_s, u""_s, u"MARIA"_s, u""_s}}},
        {999, 1, {}}, // no such order
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        o.dm->AbreEtiquetasVolumes(c.pedido, c.tipo);
        EXPECT_EQ(resumo(o.dm->EtiquetasVolumes), c.linhas);
    }
    // An order not finalised gives no label for the menu (kind 2).
    o.t.db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 100"_s);
    o.dm->AbreEtiquetasVolumes(100, 2);
    EXPECT_TRUE(o.dm->EtiquetasVolumes.isEmpty());
}

} // namespace
