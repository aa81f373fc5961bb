#include "sales/kits_encontrados.h"
#include "sales/pesquisa_kit.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: kit 900 "CESTA NATAL" of 1 (2 per kit) and 2 (1 per kit), kit 901 "CESTA PÁSCOA"
// of 3 (1 per kit), kit 902 "CAIXA BRINDE" of 1; product 3 has no price in list L1 and product
// 2 a stock of 0 at branch 1. Company 2 has a kit "CESTA NATAL" too.
class PesquisaKitTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();

    PesquisaKitTest()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, FATOR,"
                " FATORUN) VALUES (1, 1, 'VINHO TINTO', 'GF', 1.2, 6, 'CX'),"
                " (1, 2, 'PANETONE', 'UN', 0.5, 0, NULL), (1, 3, 'OVO DE CHOCOLATE', 'UN', 0.3,"
                " 0, NULL), (1, 900, 'CESTA NATAL', 'UN', 0, 0, NULL), (1, 901, 'CESTA PÁSCOA',"
                " 'UN', 0, 0, NULL), (1, 902, 'CAIXA BRINDE', 'UN', 0, 0, NULL),"
                " (2, 1, 'OUTRO', 'UN', 1, 0, NULL), (2, 900, 'CESTA NATAL', 'UN', 0, 0, NULL)"_s);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, VR_VENDA) VALUES (1, 900, 1, 2, 4), (1, 900, 2, 1, 10),"
                " (1, 901, 3, 1, 8), (1, 902, 1, 1, 4), (2, 900, 1, 1, 1)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 1, 4.5), (1, 'L1', 2, 10), (2, 'L1', 1, 99)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 30), (1, 1, 2, 0), (1, 1, 3, 5)"_s);
    }

    db::RowSet pesquisa(const QString &texto)
    {
        return PRC_ERP_PESQUISA_KIT(db, 1, u"L1"_s, 1, texto);
    }
};

} // namespace

// The typed text finds kits of the company only, case and accents aside; a kit's components
// come together with the tree's price as the previous one and the list's as today's.
TEST_F(PesquisaKitTest, FindsTheCompanysKitsWithTheirComponentsPricedInTheList)
{
    struct Caso {
        QString texto;
        QList<int> kits;
    };
    for (const Caso &c : {Caso{u"cesta"_s, {900, 901}}, Caso{u"pascoa"_s, {901}},
                          Caso{u"BRINDE"_s, {902}}, Caso{u"nada"_s, {}}}) {
        SCOPED_TRACE(c.texto.toStdString());
        const QList<KitEncontrado> kits = AgrupaKits(pesquisa(c.texto));
        QList<int> codigos;
        for (const KitEncontrado &k : kits)
            codigos << k.COD_PROD;
        EXPECT_EQ(codigos, c.kits);
    }
    const QList<KitEncontrado> kits = AgrupaKits(pesquisa(u"natal"_s));
    ASSERT_EQ(kits.size(), 1);
    const KitEncontrado &natal = kits[0];
    EXPECT_EQ(natal.DESCRICAO, u"CESTA NATAL"_s);
    ASSERT_EQ(natal.itens.size(), 2);
    EXPECT_EQ(natal.QTD_ITENS, 2);
    EXPECT_DOUBLE_EQ(natal.VR_VENDA_ORIG, 2 * 4 + 10.0);
    EXPECT_DOUBLE_EQ(natal.VR_VENDA, 2 * 4.5 + 10.0);
    EXPECT_DOUBLE_EQ(natal.PESO, 2 * 1.2 + 0.5);
    const ComponenteKitEncontrado &vinho = natal.itens[0];
    EXPECT_EQ(vinho.COD_PROD, 1);
    EXPECT_EQ(vinho.UNID, u"GF"_s);
    EXPECT_DOUBLE_EQ(vinho.QTD, 2);
    EXPECT_DOUBLE_EQ(vinho.VR_TOTAL, 9);
    EXPECT_DOUBLE_EQ(vinho.SALDO_ESTOQUE, 30);
    EXPECT_DOUBLE_EQ(vinho.FATOR, 6);
    EXPECT_EQ(vinho.FATORUN, u"CX"_s);
}

// A component without a price or short of stock is remarked and so is its kit; the ticked kits
// start one composition named after the first, their components with CONS 5 where one lacks.
TEST_F(PesquisaKitTest, RemarksAndTheCompositionOfTheTickedKits)
{
    QList<KitEncontrado> kits = AgrupaKits(pesquisa(u"cesta"_s));
    ASSERT_EQ(kits.size(), 2);
    EXPECT_EQ(kits[0].OBS, QString::fromUtf8(kObsKitIncompleto));
    EXPECT_EQ(kits[0].itens[0].OBS, QString());
    EXPECT_EQ(kits[0].itens[1].OBS, QString::fromUtf8(kObsSemEstoque));
    EXPECT_EQ(kits[1].itens[0].OBS, QString::fromUtf8(kObsSemPreco));

    EXPECT_TRUE(ComposicaoDosKits(kits, false).itens.isEmpty());
    kits[1].CH = true;
    kits[0].CH = true;
    const ComposicaoKit c = ComposicaoDosKits(kits, false);
    EXPECT_EQ(c.DESCRICAO_COMP, u"CESTA NATAL"_s);
    ASSERT_EQ(c.itens.size(), 3);
    QList<int> cons;
    for (const ItemComposicaoKit &i : c.itens)
        cons << i.CONS;
    EXPECT_EQ(cons, (QList<int>{-1, 5, 5}));
    EXPECT_EQ(c.QTD_COMP, 1);
    EXPECT_DOUBLE_EQ(c.VR_COMP_ATUAL, 19);
    EXPECT_DOUBLE_EQ(c.VR_COMP_INSERIDO, 19);
    EXPECT_DOUBLE_EQ(c.VR_TOTAL, 19);
    EXPECT_DOUBLE_EQ(c.PESO_COMP, 2 * 1.2 + 0.5 + 0.3);
    EXPECT_EQ(c.QTD_ITENS, 3);
}
