#include "sales/composicao_kit_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema}};
    std::unique_ptr<Tdm_venda> dm;
    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        dm = std::make_unique<Tdm_venda>(t.db());
    }
    ~Fixture()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
};

// "CESTA": 2 × product 1 at 9,00 (list 10,00) and 1 × product 2 at 4,50 (list 5,00), 3 kits,
// and the packaging product 90 at 2,00 weighing 0,3 kg.
ComposicaoKit cesta()
{
    ComposicaoKit c;
    c.NUM_COMP = 1;
    c.DESCRICAO_COMP = u"CESTA"_s;
    c.QTD_COMP = 3;
    const struct {
        int produto;
        double qtd, lista, preco, peso;
        const char *emb;
    } linhas[] = {{1, 2, 10, 9, 1.5, "N"}, {2, 1, 5, 4.5, 1, "N"}, {90, 1, 2, 2, 0.3, "S"}};
    for (const auto &l : linhas) {
        ItemComposicaoKit i;
        i.COD_PROD = l.produto;
        i.DESCRICAO = u"PRODUTO %1"_s.arg(l.produto);
        i.UNID = u"UN"_s;
        i.QTD = l.qtd;
        i.VR_VENDA = l.lista;
        i.VR_TOTAL = l.qtd * l.lista;
        i.VR_VENDA_ATUAL = l.preco;
        i.VR_TOTAL_ATUAL = l.qtd * l.preco;
        i.PESO_BRUTO = l.peso;
        i.PESO_TOTAL = l.qtd * l.peso;
        i.EMB = QString::fromLatin1(l.emb);
        c.itens << i;
    }
    c.VR_COMP_ATUAL = 27;      // 20 + 5 + 2
    c.VR_COMP_INSERIDO = 24.5; // 18 + 4,5 + 2
    c.VR_TOTAL = 73.5;
    c.PESO_COMP = 4.3;
    c.PESO_TOTAL = 12.9;
    c.QTD_ITENS = 3;
    return c;
}

} // namespace

TEST(ComposicaoKitPedido, WrittenIntoTheOrderAndTakenBackWithoutThePackaging)
{
    Fixture f;
    EXPECT_EQ(ProximaComposicaoKit(*f.dm), 1);
    GravaComposicaoKitNoPedido(*f.dm, cesta());
    db::Dataset &kits = f.dm->cdsComposicoesPed;
    db::Dataset &itens = f.dm->cdsItensComposicoesPed;
    ASSERT_EQ(kits.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(kits.FieldByName(u"VR_COMP"_s).AsFloat(), 24.5);
    EXPECT_DOUBLE_EQ(kits.FieldByName(u"VR_ORIG_TOTAL"_s).AsFloat(), 81);
    ASSERT_EQ(itens.RecordCount(), 3);
    itens.First();
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"QTD_TOTAL"_s).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_TOTAL"_s).AsFloat(), 54);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_TOTAL_ORIG"_s).AsFloat(), 60);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"PESO_TOTAL"_s).AsFloat(), 9);

    // Written again under its number: replaced, not added.
    GravaComposicaoKitNoPedido(*f.dm, cesta());
    EXPECT_EQ(kits.RecordCount(), 1);
    EXPECT_EQ(itens.RecordCount(), 3);
    EXPECT_EQ(ProximaComposicaoKit(*f.dm), 2);

    const ComposicaoKit c =
        CarregaComposicaoKitDoPedido(*f.dm, 1, [](int produto) { return produto == 1 ? 5 : 50; });
    ASSERT_EQ(c.itens.size(), 2);
    EXPECT_EQ(c.itens[0].COD_PROD, 1);
    EXPECT_EQ(c.itens[0].CONS, 5) << "5 in stock for 6";
    EXPECT_EQ(c.itens[1].CONS, -1);
    EXPECT_DOUBLE_EQ(c.itens[0].VR_VENDA, 10);
    EXPECT_DOUBLE_EQ(c.itens[0].VR_VENDA_ATUAL, 9);
    EXPECT_DOUBLE_EQ(c.VR_COMP_ATUAL, 25);
    EXPECT_DOUBLE_EQ(c.VR_COMP_INSERIDO, 22.5);
    EXPECT_DOUBLE_EQ(c.VR_TOTAL, 67.5);
    EXPECT_DOUBLE_EQ(c.DIF_VR_ATUAL_INSERIDO, -2.5);
    EXPECT_NEAR(c.PESO_COMP, 4.0, 1e-9);
    EXPECT_NEAR(c.PESO_TOTAL, 12.0, 1e-9);
    EXPECT_EQ(c.QTD_ITENS, 2);
}

TEST(ComposicaoKitPedido, OtherCompositionsNeedsKitItemsAndDeletion)
{
    Fixture f;
    GravaComposicaoKitNoPedido(*f.dm, cesta());
    ComposicaoKit outra = cesta();
    outra.NUM_COMP = 2;
    outra.QTD_COMP = 1;
    outra.itens.removeLast();
    GravaComposicaoKitNoPedido(*f.dm, outra);

    const std::map<int, double> semA1 = NecessidadeOutrasComposicoes(*f.dm, 1);
    EXPECT_EQ(semA1, (std::map<int, double>{{1, 2}, {2, 1}}));
    const std::map<int, double> semA2 = NecessidadeOutrasComposicoes(*f.dm, 2);
    EXPECT_EQ(semA2, (std::map<int, double>{{1, 6}, {2, 3}, {90, 3}}));

    // Composition 1's items carry order items 2, 3 and 4; composition 2's 1 and 2.
    db::Dataset &kits = f.dm->cdsComposicoesPed;
    db::Dataset &itens = f.dm->cdsItensComposicoesPed;
    int item = 0;
    for (kits.First(); !kits.Eof(); kits.Next())
        for (itens.First(); !itens.Eof(); itens.Next()) {
            itens.Edit();
            itens.FieldByName(u"ITEM"_s).SetValue(++item % 4 + 1);
            itens.Post();
        }
    EXPECT_EQ(ItensKitDoPedido(*f.dm), (QList<int>{2, 3, 4, 1}));

    ExcluiComposicaoKitDoPedido(*f.dm, 1);
    EXPECT_EQ(f.dm->cdsComposicoesPed.RecordCount(), 1);
    EXPECT_EQ(itens.RecordCount(), 2);
    EXPECT_EQ(ProximaComposicaoKit(*f.dm), 3);
}
