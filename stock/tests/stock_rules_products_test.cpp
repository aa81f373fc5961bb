#include "stock/product_helpers.h"
#include "commercial/commercial_schema.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: product 7 shown as "7" (a blank display code), 42 shown as "ARZ-05", 43 shown as
// "100" (a display code that is another product's internal code), 100 shown as "ACU"; company
// 2 shows its 42 as "OUTRO".
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO) VALUES"
            " (1, 7, '  ', 'SAL'), (1, 42, 'ARZ-05', 'ARROZ'), (1, 43, '100', 'FEIJAO'),"
            " (1, 100, 'ACU', 'ACUCAR'), (2, 42, 'OUTRO', 'OUTRA EMPRESA')"_s);
    db.exec(u"INSERT INTO CE_DE_PARA_CST (IMPOSTO, CST_DE, CST_PARA, TRIBUTADA) VALUES"
            " ('IPI', '50', '00', 'S'), ('IPI', '53', '03', 'N'),"
            " ('PIS/COFINS', '01', '50', 'S'), ('PIS/COFINS', '04', '70', 'N'),"
            " ('PIS/COFINS', '99', '98', 'X')"_s);
    db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE)"
            " VALUES (1, 42, 7, 2), (2, 7, 42, 1)"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    Fixture() { seed(t.db()); }
    db::Database &db() { return t.db(); }
};

} // namespace

TEST(StockRulesProducts, CstMapTranslatesBothWaysAndKeepsUnknownCodes)
{
    Fixture f;
    EXPECT_EQ(RetornaCSTPara(f.db(), u"IPI"_s, u"50"_s), u"00"_s);
    EXPECT_EQ(RetornaCSTPara(f.db(), u"PIS/COFINS"_s, u"04"_s), u"70"_s);
    EXPECT_EQ(RetornaCSTPara(f.db(), u"PIS/COFINS"_s, u"50"_s), u"50"_s);
    EXPECT_EQ(RetornaCSTDe(f.db(), u"IPI"_s, u"03"_s), u"53"_s);
    EXPECT_EQ(RetornaCSTDe(f.db(), u"IPI"_s, u"50"_s), u"50"_s);
}

struct CstCheck {
    bool byOwnCode;
    const char *tax;
    const char *code;
    double value;
    bool valid;
};

class StockRulesCstChecks : public ::testing::TestWithParam<CstCheck> {};

TEST_P(StockRulesCstChecks, TaxedCodesNeedAValueAndUntaxedOnesRefuseOne)
{
    const CstCheck c = GetParam();
    Fixture f;
    const QString tax = QString::fromLatin1(c.tax);
    const QString code = QString::fromLatin1(c.code);
    const bool valid = c.byOwnCode ? ValidaImpostoCSTPara(f.db(), tax, code, c.value)
                                   : ValidaImpostoCSTDe(f.db(), tax, code, c.value);
    EXPECT_EQ(valid, c.valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, StockRulesCstChecks,
                         ::testing::Values(CstCheck{true, "IPI", "00", 0, false},
                                           CstCheck{true, "IPI", "00", 0.01, true},
                                           CstCheck{true, "IPI", "00", -1, true},
                                           CstCheck{true, "IPI", "03", 0, true},
                                           CstCheck{true, "IPI", "03", 0.01, false},
                                           CstCheck{true, "IPI", "77", 5, true},
                                           CstCheck{true, "PIS/COFINS", "98", 0, true},
                                           CstCheck{false, "PIS/COFINS", "01", 0, false},
                                           CstCheck{false, "PIS/COFINS", "04", 1.5, false},
                                           CstCheck{false, "PIS/COFINS", "04", 0, true},
                                           CstCheck{false, "IPI", "77", 0, true}));

TEST(StockRulesProducts, ServerFunctionsTranslateCodesInsideSqlAndAreInverse)
{
    Fixture f;
    QSqlQuery q =
        f.db().exec(u"SELECT COD_EMP, COD_PROD, FN_CODIGO_PRODUTO(COD_EMP, COD_PROD),"
                    " FN_CODIGO_PRODUTO_STRING(COD_EMP, FN_CODIGO_PRODUTO(COD_EMP, COD_PROD))"
                    " FROM CE_PRODUTOS ORDER BY COD_EMP, COD_PROD"_s);
    QStringList shown;
    while (q.next()) {
        shown << q.value(2).toString();
        EXPECT_EQ(q.value(3).toInt(), q.value(1).toInt()) << q.value(2).toString().toStdString();
    }
    EXPECT_EQ(shown, (QStringList{u"7"_s, u"ARZ-05"_s, u"100"_s, u"ACU"_s, u"OUTRO"_s}));

    // A text no product of the company shows is NULL; so is an unknown product.
    EXPECT_TRUE(f.db().scalar(u"SELECT FN_CODIGO_PRODUTO_STRING(1, 'OUTRO')"_s).isNull());
    EXPECT_TRUE(f.db().scalar(u"SELECT FN_CODIGO_PRODUTO(1, 999)"_s).isNull());
    // Inside the caller's transaction the functions see its uncommitted rows.
    db::Transaction tx(f.db());
    f.db().exec(
        u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING) VALUES (1, 8, 'NOVO')"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT FN_CODIGO_PRODUTO_STRING(?, ?)"_s, {1, u"NOVO"_s}).toInt(), 8);
}

TEST(StockRulesProducts, DisplayAndInternalCodes)
{
    Fixture f;
    EXPECT_EQ(RetornaCodigoProdutoExibicao(f.db(), 1, 42), u"ARZ-05"_s);
    EXPECT_EQ(RetornaCodigoProdutoExibicao(f.db(), 1, 7), u"7"_s);
    EXPECT_EQ(RetornaCodigoProdutoExibicao(f.db(), 2, 42), u"OUTRO"_s);
    EXPECT_EQ(RetornaCodigoProdutoExibicao(f.db(), 1, 555), u"555"_s);

    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"ARZ-05"_s), 42);
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"100"_s), 43);
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"7"_s), 7);
    // Unknown to the function: a number is itself, anything else 0.
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"555"_s), 555);
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"ABC"_s), 0);
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, QString()), 0);
    EXPECT_EQ(RetornaCodigoProdutoInterno(f.db(), 1, u"OUTRO"_s), 0);
}

TEST(StockRulesProducts, ProductListForSql)
{
    Fixture f;
    EXPECT_EQ(MontaListaProdutosSQL(f.db(), 1, u"000-TODOS"_s), u"(000)"_s);
    EXPECT_EQ(MontaListaProdutosSQL(f.db(), 1, QString()), u"()"_s);
    EXPECT_EQ(MontaListaProdutosSQL(f.db(), 1, u"7-SAL; 100-FEIJAO"_s), u"(7,43)"_s);
    EXPECT_EQ(MontaListaProdutosSQL(f.db(), 1, u"7-SAL\n\"ARZ;X\"-ARROZ"_s), u"(7,0)"_s);
    // Anything that is not a product becomes 0: only integers reach the statement.
    EXPECT_EQ(MontaListaProdutosSQL(f.db(), 1, u"1) OR (1=1-X;ARZ-05-ARROZ"_s), u"(0,0)"_s);
}

struct PriceCase {
    int type;
    double purchase;
    double margin;
    double sale;
};

class StockRulesPrices : public ::testing::TestWithParam<PriceCase> {};

TEST_P(StockRulesPrices, SalePriceAndMarginByFormulaType)
{
    const PriceCase c = GetParam();
    EXPECT_DOUBLE_EQ(precoVendaCalculado(c.type, c.purchase, c.margin).value(), c.sale);
    EXPECT_DOUBLE_EQ(percentualLucroCalculado(c.type, c.sale, c.purchase).value(), c.margin);
}

INSTANTIATE_TEST_SUITE_P(Types, StockRulesPrices,
                         ::testing::Values(PriceCase{0, 10.00, 25, 12.50},
                                           PriceCase{1, 10.00, 80, 12.50},
                                           PriceCase{2, 10.00, 2.5, 12.50},
                                           PriceCase{0, 3.33, 33.33, 4.44}));

TEST(StockRulesProducts, PriceRulesChangeNothingWithoutPositiveValuesOrAKnownType)
{
    EXPECT_FALSE(precoVendaCalculado(0, 10, 0));
    EXPECT_FALSE(precoVendaCalculado(0, 0, 25));
    EXPECT_FALSE(precoVendaCalculado(3, 10, 25));
    EXPECT_FALSE(percentualLucroCalculado(0, 0, 10));
    EXPECT_FALSE(percentualLucroCalculado(1, 12.5, -1));
    EXPECT_FALSE(percentualLucroCalculado(7, 12.5, 10));
    // Type 1 rounds 100 / margin to 3 decimals first: 100 / 30 = 3.333.
    EXPECT_DOUBLE_EQ(precoVendaCalculado(1, 10, 30).value(), 33.33);
}

TEST(StockRulesProducts, PriceRulesOnTheModulesProductDatasets)
{
    Fixture f;
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    f.db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA) VALUES (1)"_s);
    Tdm_est est(f.db());
    for (bool ado : {true, false}) {
        db::Dataset &d = ado ? est.adodtsProdutos : est.tbProd;
        d.Open();
        ASSERT_TRUE(d.Locate(u"COD_PROD"_s, 42));
        d.Edit();
        d.FieldByName(u"VR_COMPRA"_s).SetAsFloat(10);
        d.FieldByName(u"LUCRO"_s).SetAsFloat(80);
        CalculaPrecoVenda(est, ado);
        EXPECT_DOUBLE_EQ(d.FieldByName(u"VR_VENDA"_s).AsFloat(), 12.5);
        d.FieldByName(u"VR_VENDA"_s).SetAsFloat(20);
        CalculaPercentualLucro(est, ado);
        EXPECT_DOUBLE_EQ(d.FieldByName(u"LUCRO"_s).AsFloat(), 50);
        d.Cancel();
    }
}

TEST(StockRulesProducts, ProductTreeOfTheCompany)
{
    Fixture f;
    EXPECT_TRUE(ProdutoPossuiArvore(f.db(), 1, 42));
    EXPECT_FALSE(ProdutoPossuiArvore(f.db(), 1, 7));
    EXPECT_FALSE(ProdutoPossuiArvore(f.db(), 2, 42));
    EXPECT_FALSE(ProdutoPossuiArvore(f.db(), 1, 0));
}

TEST(StockRulesProducts, WmsReturnOfADocument)
{
    TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                    registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema});
    t.db().exec(u"INSERT INTO LG_PARCEIROS_WMS_SAIDA (ID_INTEGRACAO, INTEGRADO)"
                " VALUES ('S-1', 'S'), ('S-2', 'N')"_s);
    t.db().exec(u"INSERT INTO LG_PARCEIROS_WMS_ENTRADA (ID_INTEGRACAO, INTEGRADO)"
                " VALUES ('E-1', 'S')"_s);
    EXPECT_TRUE(DocumentoIntegradoWMS(t.db(), u"S-1"_s, u"S"_s));
    EXPECT_FALSE(DocumentoIntegradoWMS(t.db(), u"S-2"_s, u"S"_s));
    EXPECT_FALSE(DocumentoIntegradoWMS(t.db(), u"E-1"_s, u"S"_s));
    EXPECT_TRUE(DocumentoIntegradoWMS(t.db(), u"E-1"_s, u"N"_s));
}

TEST(StockRulesProducts, WmsReadFailureIsShownAndLeavesTheTransactionUsable)
{
    Fixture f;
    ScriptedMessages boxes;
    const QString inicio = u"ERRO ao realizar consulta de retorno WMS do documento de ID nº ABC, "
                           "tabela LG_PARCEIROS_WMS_SAIDA\nMsg.Original: "_s;
    {
        // Inside a transaction the failure is handed back, for the caller to show later.
        db::Transaction tx(f.db());
        QString falha;
        EXPECT_FALSE(DocumentoIntegradoWMS(f.db(), u"ABC"_s, u"S"_s, falha));
        EXPECT_TRUE(falha.startsWith(inicio)) << falha.toStdString();
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 5);
    }
    EXPECT_FALSE(DocumentoIntegradoWMS(f.db(), u"ABC"_s, u"S"_s));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(inicio)) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}
