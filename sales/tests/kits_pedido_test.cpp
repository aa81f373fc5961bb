#include "sales/kits_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/order_entry_services.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1. Order 100 sells kit 1 "CESTA" three times: 2 × product 1 at 3,00 (list
// 3,50) and 1 × product 2 at 4,00 (list 4,00), 10,00 a kit, carried by items 1 and 2.
struct KitDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema}};
    std::unique_ptr<Tdm_venda> dm;

    KitDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO) VALUES"
            " (1, 1, 'ARROZ', 'PC', 1.5), (1, 2, 'FEIJAO', 'PC', 1), (2, 1, 'OUTRA', 'XX', 9)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 40), (1, 2, 1, 7)"_s);
        PRC_ERP_INSERE_PV_PED_KIT(db, {.PCOD_EMP = 1,
                                       .PCOD_PED = 100,
                                       .PNUM_COMP = 1,
                                       .PQTD_COMP = 3,
                                       .PDESCRICAO_COMP = u"CESTA"_s});
        const struct {
            int item, product;
            double quantity, price, listPrice;
        } items[] = {{1, 1, 2, 3.00, 3.50}, {2, 2, 1, 4.00, 4.00}};
        for (const auto &i : items)
            PRC_ERP_INSERE_PV_PED_KIT_ITEM(db, {.PCOD_EMP = 1,
                                                .PCOD_PED = 100,
                                                .PNUM_COMP = 1,
                                                .PITEM = i.item,
                                                .PCOD_PROD = i.product,
                                                .PQTD_PROD = i.quantity,
                                                .PVR_VENDA = i.price,
                                                .PVR_VENDA_ORIG = i.listPrice,
                                                .PEMB = u"N"_s});
        dm = std::make_unique<Tdm_venda>(db);
    }
    ~KitDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
    int count(const QString &table)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE COD_PED = 100"_s)
            .toInt();
    }
    double kit(const char *field)
    {
        return dm->cdsComposicoesPed.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
};

TEST(ComposicoesKitPedido, LoadTotalsAndSaveTwiceKeepsOneSet)
{
    KitDb f;
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    db::Dataset &kits = f.dm->cdsComposicoesPed;
    db::Dataset &items = f.dm->cdsItensComposicoesPed;
    ASSERT_EQ(kits.RecordCount(), 1);
    EXPECT_EQ(kits.FieldByName(u"DESCRICAO_COMP"_s).AsString(), u"CESTA"_s);
    EXPECT_DOUBLE_EQ(f.kit("VR_COMP"), 10.00);
    EXPECT_DOUBLE_EQ(f.kit("VR_COMP_TOTAL"), 30.00);
    EXPECT_DOUBLE_EQ(f.kit("VR_ORIG"), 11.00);
    EXPECT_DOUBLE_EQ(f.kit("VR_ORIG_TOTAL"), 33.00);
    EXPECT_DOUBLE_EQ(f.kit("PESO_COMP"), 4.0);
    EXPECT_DOUBLE_EQ(f.kit("PESO_TOTAL"), 12.0);
    EXPECT_EQ(kits.FieldByName(u"QTD_ITENS"_s).AsInteger(), 2);
    ASSERT_EQ(items.RecordCount(), 2);
    for (items.First(); !items.Eof(); items.Next()) {
        const double one = items.FieldByName(u"VR_TOTAL_COMP"_s).AsFloat();
        EXPECT_GT(one, 0);
        EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_TOTAL"_s).AsFloat(), 3 * one);
    }
    items.First();
    EXPECT_EQ(items.FieldByName(u"DESCRICAO_PROD"_s).AsString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"QTD_TOTAL"_s).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"SALDO_ESTOQUE"_s).AsFloat(), 40);

    for (int save = 0; save < 2; ++save) {
        QString error = u"antes"_s;
        ASSERT_TRUE(GravaComposicoesKitPedido(*f.dm, 100, error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(f.count(u"PV_PED_KIT"_s), 1);
        EXPECT_EQ(f.count(u"PV_PED_KIT_ITEM"_s), 2);
    }
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    EXPECT_DOUBLE_EQ(f.kit("VR_COMP_TOTAL"), 30.00);
    EXPECT_EQ(items.RecordCount(), 2);
}

TEST(ComposicoesKitPedido, OrderWithoutKitsLeavesTablesClosed)
{
    KitDb f;
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 101, 1));
    EXPECT_FALSE(f.dm->cdsComposicoesPed.Active());
    EXPECT_FALSE(f.dm->cdsItensComposicoesPed.Active());
}

// The save joins the caller's transaction: rolled back there, the stored set is as before.
TEST(ComposicoesKitPedido, SaveJoinsTheCallersTransaction)
{
    KitDb f;
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    f.dm->cdsItensComposicoesPed.Last();
    f.dm->cdsItensComposicoesPed.Delete();
    {
        db::Transaction tx(f.t.db());
        QString error;
        ASSERT_TRUE(GravaComposicoesKitPedido(*f.dm, 100, error)) << error.toStdString();
        EXPECT_EQ(f.count(u"PV_PED_KIT_ITEM"_s), 1);
        tx.rollback();
    }
    EXPECT_EQ(f.count(u"PV_PED_KIT_ITEM"_s), 2);
}

TEST(ComposicoesKitPedido, FailuresAreReported)
{
    KitDb f;
    ASSERT_TRUE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    // An item of the order's kit is protected; one outside every kit is not.
    f.t.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED) VALUES (1, 100)"_s);
    f.t.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                  " VALUES (1, 100, 2, '2', 3, 12), (1, 100, 3, '1', 1, 3)"_s);
    f.dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
    f.dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(100);
    f.dm->tbPedido.Open();
    f.dm->tbPed_item.Open();
    ScriptedMessages boxes;
    EXPECT_TRUE(ValidaItemComposicao(*f.dm));
    f.dm->tbPed_item.Next();
    EXPECT_FALSE(ValidaItemComposicao(*f.dm));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Impossível alterar ou excluir item pertencente à Composição!"_s});
    boxes.clear();

    f.t.db().exec(u"DROP TABLE PV_PED_KIT_ITEM"_s);
    QString error;
    EXPECT_FALSE(GravaComposicoesKitPedido(*f.dm, 100, error));
    EXPECT_TRUE(error.startsWith(u"Não foi possível remover Composição de Kit!\n"_s))
        << error.toStdString();
    EXPECT_FALSE(CarregaComposicoesKitPedido(*f.dm, 100, 1));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(
        boxes.last().text.startsWith(u"ERRO ao Pesquisar Composição de Kits!\nMsg.Original: "_s));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

} // namespace
