#include "sales/tdm_venda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::db::DatasetState;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user MARIA. Products 1 ARROZ (cost 10.00, price 12.50, margin 25) and 2 FEIJAO;
// lists "PADRAO" (on the standard price, default branch 2, +10 %), "CUSTO" (on the cost,
// commission ranges, default branch 2, +20 %) and "OUTRA" (branch 3). Company 2 has a product 1
// and a list "PADRAO" of its own, which must never change.
struct PriceDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema,
                    pricing::registerPricingSchema}};
    std::unique_ptr<Tdm_venda> dm;
    ScriptedMessages boxes;

    PriceDb()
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
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL)"
                " VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, LUCRO,"
                " VR_VENDA, VR_ST_CUSTO) VALUES (1, 1, 'ARROZ', 'FD', 10, 25, 12.5, 1),"
                " (1, 2, 'FEIJAO', 'KG', 4, 50, 6, 0), (2, 1, 'OUTRA', 'UN', 1, 1, 1, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO,"
                " VR_VENDA) VALUES (1, 2, 1, 10, 25, 12.5), (1, 3, 1, 10, 25, 12.5)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, TIPO_ALTERACAO,"
                " TIPO_COMISSAO, COD_FIL_PDR, PERCREAJUSTEPADRAO) VALUES"
                " (1, 'PADRAO', 'PADRAO', 0, 0, 2, 10), (1, 'CUSTO', 'CUSTO', 1, 1, 2, 20),"
                " (1, 'OUTRA', 'OUTRA', 0, 0, 3, 10), (1, 'SEMFIL', 'SEM FILIAL', 0, 0, NULL, 0),"
                " (2, 'PADRAO', 'OUTRA EMPRESA', 0, 0, 2, 10)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " VR_VENDA, PERC_LUCRO) VALUES (1, 'PADRAO', 1, 12.5, 13.75, 10),"
                " (1, 'CUSTO', 1, 10, 12, 20), (1, 'OUTRA', 1, 12.5, 13.75, 10),"
                " (1, 'PADRAO', 2, 6, 6.6, 10), (2, 'PADRAO', 1, 1, 1, 0)"_s);
        dm = std::make_unique<Tdm_venda>(db);
    }
    ~PriceDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return t.db().scalar(sql, params);
    }
    int count(const QString &table) { return value(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
    void addRange(const QString &list, int product, int seq, double price, double discount)
    {
        t.db().exec(
            u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD,"
            " QTD_MIN, QTD_MAX, VLR_VENDA, PERC_DESCONTO) VALUES (?, 1, ?, ?, 1, 10, ?, ?)"_s,
            {seq, list, product, price, discount});
    }

    // The first workbench on product 1 with its list items, as its window opens them.
    void openFirstWorkbench(int product = 1)
    {
        Dataset &p = dm->adodtsLstPrcAtualizacaoProd;
        p.ParamByName(u"COD_EMP"_s).SetValue(1);
        p.Open();
        ASSERT_TRUE(p.Locate(u"COD_PROD"_s, product));
        openItems(dm->adodtsLstPrcAtualizacao, product);
    }
    void openItems(Dataset &items, int product)
    {
        items.Close();
        items.ParamByName(u"COD_EMP"_s).SetValue(1);
        items.ParamByName(u"COD_PROD"_s).SetValue(product);
        items.Open();
    }
    // The first window open, with its product grid on `column`.
    void firstWindowOpen(const QString &column)
    {
        dm->LstPrcAtualizacaoBuscaLista = [] {};
        dm->LstPrcAtualizacaoColunaProdutos = [column] { return column; };
    }
};

// --- Price formation on the first workbench's product row.

struct PriceRuleCase {
    int tipo;
    double compra;
    double lucro;
    double venda; // sale price from cost and margin
    double vendaDigitada;
    double lucroDaVenda; // margin from cost and the keyed price
};

class PriceRule : public ::testing::TestWithParam<PriceRuleCase> {};

TEST_P(PriceRule, SalePriceAndMarginFollowTheStockParameter)
{
    const PriceRuleCase c = GetParam();
    PriceDb f;
    f.t.db().exec(u"UPDATE CE_PARAMETRO SET TIPO_CALC_VR_VENDA = ?"_s, {c.tipo});
    f.openFirstWorkbench();
    Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd;
    p.Edit();
    p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(c.compra);
    p.FieldByName(u"LUCRO"_s).SetAsFloat(c.lucro);
    f.dm->RecalculaPrecoVenda();
    EXPECT_DOUBLE_EQ(p.FieldByName(u"VR_VENDA"_s).AsFloat(), c.venda);

    p.FieldByName(u"VR_VENDA"_s).SetAsFloat(c.vendaDigitada);
    f.dm->RecalculaLucro();
    EXPECT_DOUBLE_EQ(p.FieldByName(u"LUCRO"_s).AsFloat(), c.lucroDaVenda);
}

INSTANTIATE_TEST_SUITE_P(Tipos, PriceRule,
                         ::testing::Values(PriceRuleCase{0, 10.00, 25, 12.50, 13.00, 30.00},
                                           PriceRuleCase{1, 10.00, 80, 12.50, 12.50, 80.00},
                                           PriceRuleCase{2, 10.00, 3, 13.00, 14.00, 4.00}));

TEST(TdmVendaPrices, UnknownFormulaTypeChangesNothing)
{
    PriceDb f;
    f.t.db().exec(u"UPDATE CE_PARAMETRO SET TIPO_CALC_VR_VENDA = 7"_s);
    f.openFirstWorkbench();
    f.dm->RecalculaPrecoVenda();
    EXPECT_DOUBLE_EQ(f.dm->adodtsLstPrcAtualizacaoProd.FieldByName(u"VR_VENDA"_s).AsFloat(), 12.5);
}

TEST(TdmVendaPrices, PostRecalculatesByTheSelectedColumnAndWrites)
{
    PriceDb f;
    f.firstWindowOpen(u"VR_COMPRA"_s);
    f.openFirstWorkbench();
    Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd;
    p.Edit();
    p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(20);
    p.Post();
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
            .toDouble(),
        25.0);

    f.firstWindowOpen(u"VR_VENDA"_s);
    p.Edit();
    p.FieldByName(u"VR_VENDA"_s).SetAsFloat(30);
    p.Post();
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT LUCRO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s).toDouble(),
        50.0);
    EXPECT_TRUE(f.boxes.empty());
}

// Tag 99: the window fills many rows and stops the recalculation.
TEST(TdmVendaPrices, Tag99StopsTheRecalculation)
{
    PriceDb f;
    f.firstWindowOpen(u"VR_COMPRA"_s);
    f.openFirstWorkbench();
    Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd;
    p.SetTag(99);
    p.Edit();
    p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(20);
    p.Post();
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
            .toDouble(),
        12.5);
}

TEST(TdmVendaPrices, ZeroPriceIsRefusedAndTheRowKeepsTheUserValues)
{
    for (const QString &column : {u"VR_COMPRA"_s, u"VR_VENDA"_s, u"LUCRO"_s}) {
        SCOPED_TRACE(column.toStdString());
        PriceDb f;
        f.firstWindowOpen(u"DESCRICAO"_s);
        f.openFirstWorkbench();
        Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd;
        p.Edit();
        p.FieldByName(u"DESCRICAO"_s).SetAsString(u"ARROZ NOVO"_s);
        p.FieldByName(column).SetAsFloat(0);
        EXPECT_THROW(p.Post(), db::AbortError);
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"Preço de compra, venda e lucro devem ser maiores que zero."_s});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(p.State(), DatasetState::Edit);
        EXPECT_EQ(p.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ NOVO"_s);
        EXPECT_DOUBLE_EQ(p.FieldByName(column).AsFloat(), 0.0);
        EXPECT_EQ(f.value(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                      .toString(),
                  u"ARROZ"_s);
    }
}

// --- Per-branch costs.

struct BranchDb : PriceDb {
    int searches = 0;
    BranchDb()
    {
        t.db().exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
        firstWindowOpen(u"VR_COMPRA"_s);
        dm->LstPrcAtualizacaoFilial = [] { return u"2-FILIAL CENTRO"_s; };
        dm->LstPrcAtualizacaoActLocalizar = [this] {
            ++searches;
            openFirstWorkbench();
        };
        openFirstWorkbench();
    }
    void keyCost(double cost)
    {
        Dataset &p = dm->adodtsLstPrcAtualizacaoProd;
        p.Edit();
        p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(cost);
        EXPECT_THROW(p.Post(), db::AbortError);
    }
    QVariantList branchRow(int branch)
    {
        QSqlQuery q = t.db().exec(u"SELECT VR_COMPRA, VR_VENDA, LUCRO, USUARIO_ALT FROM"
                                  " CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND COD_FIL = ? AND"
                                  " COD_PROD = 1"_s,
                                  {branch});
        if (!q.next())
            return {};
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toString().trimmed()};
    }
    QVariantList item(int company, const QString &list)
    {
        QSqlQuery q = t.db().exec(u"SELECT VR_CUSTO_ATUAL, VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE"
                                  " COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = 1"_s,
                                  {company, list});
        if (!q.next())
            return {};
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }
};

TEST(TdmVendaPrices, BranchCostSaveUpdatesTheBranchAndItsListsOnly)
{
    BranchDb f;
    f.keyCost(20); // margin 25 % → 25.00
    EXPECT_EQ(f.branchRow(2), (QVariantList{20.0, 25.0, 25.0, u"MARIA"_s}));
    EXPECT_EQ(f.branchRow(3), (QVariantList{10.0, 12.5, 25.0, QString()}));
    // Branch 2's lists: on the price (25.00 + 10 %) and on the cost (20.00 + 20 %).
    EXPECT_EQ(f.item(1, u"PADRAO"_s), (QVariantList{25.0, 27.5}));
    EXPECT_EQ(f.item(1, u"CUSTO"_s), (QVariantList{20.0, 24.0}));
    EXPECT_EQ(f.item(1, u"OUTRA"_s), (QVariantList{12.5, 13.75}));
    EXPECT_EQ(f.item(2, u"PADRAO"_s), (QVariantList{1.0, 1.0}));
    // The company-wide row is left as it was; the window searched again.
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
            .toDouble(),
        10.0);
    EXPECT_EQ(f.searches, 1);
    EXPECT_TRUE(f.dm->adodtsLstPrcAtualizacaoProd.Active());
    EXPECT_FALSE(f.dm->adodtsLstPrcAtualizacaoProd.ControlsDisabled());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TdmVendaPrices, FailingListProcedureLeavesTheBranchRowUnchanged)
{
    BranchDb f;
    // The branch's lists refuse the new prices.
    tarvo::testing::FalhaAoGravar falha(f.t.db(), u"VD_LISTAPRECO_ITEM"_s, u"falha na lista"_s,
                                        tarvo::testing::FalhaAoGravar::Altera);

    Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd;
    p.Edit();
    p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(20);
    EXPECT_THROW(p.Post(), Error);
    EXPECT_EQ(f.branchRow(2), (QVariantList{10.0, 12.5, 25.0, QString()}));
    EXPECT_EQ(f.searches, 0);
    EXPECT_EQ(p.State(), DatasetState::Edit);
}

// --- List items of the first workbench.

TEST(TdmVendaPrices, ListOfARowCannotChange)
{
    PriceDb f;
    f.openFirstWorkbench();
    Dataset &items = f.dm->adodtsLstPrcAtualizacao;
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"PADRAO"_s));
    items.Edit();
    items.FieldByName(u"COD_LSTPRC"_s).SetAsString(u"OUTRA"_s);
    EXPECT_THROW(items.Post(), db::AbortError);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é possível alterar a lista de preço!"_s});
    EXPECT_EQ(items.State(), DatasetState::Edit);
}

TEST(TdmVendaPrices, ItemPostTakesCompanyProductAndCostBase)
{
    PriceDb f;
    f.openFirstWorkbench();
    Dataset &items = f.dm->adodtsLstPrcAtualizacao;
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"PADRAO"_s));
    EXPECT_EQ(items.FieldByName(u"TIPO_REAJUSTE"_s).AsString(), u"Vlr Venda Padrão"_s);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"LUCRO"_s).AsFloat(), 37.5); // 13.75 over 10.00
    items.Edit();
    items.FieldByName(u"VR_VENDA"_s).SetAsFloat(14);
    items.Post();
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"CUSTO"_s));
    EXPECT_EQ(items.FieldByName(u"TIPO_REAJUSTE"_s).AsString(), u"Preço de Custo"_s);
    items.Edit();
    items.FieldByName(u"COMISSAO_MIN"_s).SetAsFloat(1);
    items.FieldByName(u"COMISSAO_MAX"_s).SetAsFloat(2);
    items.Post();
    QSqlQuery q = f.t.db().exec(u"SELECT COD_LSTPRC, VR_CUSTO_ATUAL, VR_VENDA FROM"
                                " VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND COD_PROD = 1 AND"
                                " COD_LSTPRC IN ('PADRAO', 'CUSTO') ORDER BY COD_LSTPRC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"CUSTO"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10.0); // the purchase price
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.5); // the sale price
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 14.0);
}

struct CommissionCase {
    int tipoComissao;
    double min;
    double max;
    const char *message; // empty: accepted
};

class PriceListCommissionRange : public ::testing::TestWithParam<CommissionCase> {};

TEST_P(PriceListCommissionRange, ChecksOnlyListsWithCommissionRanges)
{
    const CommissionCase c = GetParam();
    PriceDb f;
    f.t.db().exec(u"UPDATE VD_LISTAPRECO SET TIPO_COMISSAO = ? WHERE COD_LSTPRC = 'PADRAO'"_s,
                  {c.tipoComissao});
    f.openFirstWorkbench();
    Dataset &items = f.dm->adodtsLstPrcAtualizacao;
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"PADRAO"_s));
    items.Edit();
    items.FieldByName(u"COMISSAO_MIN"_s).SetAsFloat(c.min);
    items.FieldByName(u"COMISSAO_MAX"_s).SetAsFloat(c.max);
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        items.Post();
        EXPECT_TRUE(f.boxes.empty());
        EXPECT_DOUBLE_EQ(f.value(u"SELECT COMISSAO_MIN FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"
                                 " AND COD_LSTPRC = 'PADRAO' AND COD_PROD = 1"_s)
                             .toDouble(),
                         c.min);
    } else {
        EXPECT_THROW(items.Post(), db::AbortError);
        EXPECT_EQ(f.boxes.texts(), QStringList{message});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(items.State(), DatasetState::Edit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PriceListCommissionRange,
    ::testing::Values(
        CommissionCase{1, 5, 3, "A comissão mínima não pode ser maior que a comissão máxima!!"},
        CommissionCase{0, 5, 3, ""}, CommissionCase{1, 0, 3, "Informe a comissão mínima!"},
        CommissionCase{1, 2, 0, "Informe a comissão máxima!"}, CommissionCase{1, 2, 3, ""},
        CommissionCase{1, 0, 0, ""}));

TEST(TdmVendaPrices, DeletingAWorkbenchItemDeletesItsRanges)
{
    PriceDb f;
    f.addRange(u"PADRAO"_s, 1, 1, 13, 5);
    f.addRange(u"PADRAO"_s, 1, 2, 12, 10);
    f.addRange(u"PADRAO"_s, 2, 3, 6, 5);
    f.addRange(u"CUSTO"_s, 1, 4, 11, 5);
    f.openFirstWorkbench();
    Dataset &items = f.dm->adodtsLstPrcAtualizacao;
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"PADRAO"_s));
    items.Delete();
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'PADRAO' AND COD_PROD = 1"_s)
                  .toInt(),
              0);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt(), 2);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_LSTPRC = 'PADRAO'"
                      " AND COD_PROD = 1"_s)
                  .toInt(),
              0);
    EXPECT_EQ(f.count(u"VD_LISTAPRECO"_s), 5);
    EXPECT_EQ(f.count(u"CE_PRODUTOS"_s), 3);
}

// --- Quantity ranges.

TEST(TdmVendaPrices, RangeShowsItsDiscountPrice)
{
    PriceDb f;
    f.addRange(u"PADRAO"_s, 1, 1, 20, 10);
    f.addRange(u"PADRAO"_s, 1, 2, 0, 10);
    Dataset &r = f.dm->adodtsLstPrcItmQtd;
    r.ParamByName(u"COD_EMP"_s).SetValue(1);
    r.ParamByName(u"COD_LSTPRC"_s).SetValue(u"PADRAO"_s);
    r.ParamByName(u"COD_PROD"_s).SetValue(1);
    r.Open();
    ASSERT_TRUE(r.Locate(u"SEQ"_s, 1));
    EXPECT_DOUBLE_EQ(r.FieldByName(u"Vlr_Desc"_s).AsFloat(), 18.0);
    EXPECT_EQ(r.FieldByName(u"UNID"_s).AsString(), u"FD"_s);
    ASSERT_TRUE(r.Locate(u"SEQ"_s, 2));
    EXPECT_TRUE(r.FieldByName(u"Vlr_Desc"_s).IsNull());
}

TEST(TdmVendaPrices, WorkbenchRangeWithoutDiscountIsSavedWithTheSmallestOne)
{
    PriceDb f;
    f.addRange(u"OUTRA"_s, 1, 7, 1, 1);
    f.dm->LstPrcAtualizacaoUnidade = [] { return u"CX"_s; };
    f.openFirstWorkbench();
    ASSERT_TRUE(f.dm->adodtsLstPrcAtualizacao.Locate(u"COD_LSTPRC"_s, u"PADRAO"_s));
    Dataset &r = f.dm->adodtsLstPrcAtualizacaoPromCrit;
    r.ParamByName(u"COD_EMP"_s).SetValue(1);
    r.ParamByName(u"COD_LSTPRC"_s).SetValue(u"PADRAO"_s);
    r.ParamByName(u"COD_PROD"_s).SetValue(1);
    r.Open();
    r.Append();
    r.FieldByName(u"QTD_MIN"_s).SetAsFloat(1);
    r.FieldByName(u"QTD_MAX"_s).SetAsFloat(5);
    r.FieldByName(u"VLR_VENDA"_s).SetAsFloat(20);
    r.FieldByName(u"PERC_DESCONTO"_s).SetAsFloat(0);
    EXPECT_EQ(r.FieldByName(u"UNID"_s).AsString(), u"CX"_s);
    r.Post();
    QSqlQuery q = f.t.db().exec(u"SELECT SEQ, COD_EMP, COD_LSTPRC, COD_PROD, PERC_DESCONTO FROM"
                                " VD_LISTAPRECO_ITEMQTD WHERE SEQ <> 7"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), u"PADRAO"_s);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0.01);
    EXPECT_FALSE(q.next());
}

// --- Price lists and their items.

TEST(TdmVendaPrices, ListItemWithoutPriceDisappearsAfterPost)
{
    PriceDb f;
    Dataset &lists = f.dm->adodtsListaPreco;
    lists.ParamByName(u"COD_EMP"_s).SetValue(1);
    lists.Open();
    ASSERT_TRUE(lists.Locate(u"COD_LSTPRC"_s, u"SEMFIL"_s));
    Dataset &items = f.dm->adodtsListaPrecoItem;
    items.ParamByName(u"COD_EMP"_s).SetValue(1);
    items.ParamByName(u"COD_LSTPRC"_s).SetValue(u"SEMFIL"_s);
    items.Open();

    items.Append();
    items.FieldByName(u"COD_PROD"_s).SetAsInteger(2);
    items.Post();
    EXPECT_EQ(items.RecordCount(), 0);

    items.Append();
    items.FieldByName(u"COD_PROD"_s).SetAsInteger(1);
    items.FieldByName(u"VR_VENDA"_s).SetAsFloat(15);
    items.Post();
    EXPECT_EQ(items.FieldByName(u"DESCRICAO_PROD"_s).AsString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_COMPRA"_s).AsFloat(), 10.0);
    items.ApplyUpdates();
    QSqlQuery q = f.t.db().exec(u"SELECT COD_EMP, COD_PROD FROM VD_LISTAPRECO_ITEM WHERE"
                                " COD_LSTPRC = 'SEMFIL'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_FALSE(q.next());
}

TEST(TdmVendaPrices, ListLookupFollowsTheOpenWindow)
{
    PriceDb f;
    f.t.db().exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    const auto codes = [&f] {
        f.dm->AbreListasPreco();
        QStringList out;
        Dataset &d = f.dm->adoqryLckListaPreco;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed();
        return out;
    };
    EXPECT_EQ(codes(), (QStringList{u"CUSTO"_s, u"OUTRA"_s, u"PADRAO"_s, u"SEMFIL"_s}));
    f.dm->LstPrcAtualizacaoIIBuscaLista = [] {};
    EXPECT_EQ(codes(), QStringList{u"CUSTO"_s});
    f.dm->LstPrcAtualizacaoBuscaLista = [] {};
    EXPECT_EQ(codes(), (QStringList{u"OUTRA"_s, u"PADRAO"_s, u"SEMFIL"_s}));
    f.dm->CaixasAbertoListas = [] { return true; };
    EXPECT_EQ(codes(), (QStringList{u"OUTRA"_s, u"PADRAO"_s}));
}

// --- Second workbench.

TEST(TdmVendaPrices, SecondWorkbenchKeepsThePreviousPriceAndSuggestsOne)
{
    PriceDb f;
    Dataset &p = f.dm->adodtsLstPrcAtualizacaoProd2;
    p.ParamByName(u"COD_EMP"_s).SetValue(1);
    p.Open();
    ASSERT_TRUE(p.Locate(u"COD_PROD"_s, 1));
    Dataset &items = f.dm->adodtsLstPrcAtualizacao2;
    f.openItems(items, 1);
    ASSERT_TRUE(items.Locate(u"COD_LSTPRC"_s, u"CUSTO"_s));
    // Cost with tax substitution 10 + 1 = 11: 12 over 11 is 9.09 %; suggested 10 × 1.2 + 1.
    EXPECT_DOUBLE_EQ(items.FieldByName(u"LUCRO"_s).AsFloat(), 9.09);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"VR_SUGERIDO"_s).AsFloat(), 13.0);
    items.Edit();
    items.FieldByName(u"VR_VENDA"_s).SetAsFloat(15);
    items.Post();
    EXPECT_DOUBLE_EQ(f.value(u"SELECT VR_VENDA_ANTERIOR FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1"
                             " AND COD_LSTPRC = 'CUSTO' AND COD_PROD = 1"_s)
                         .toDouble(),
                     12.0);

    p.Edit();
    p.FieldByName(u"VR_COMPRA"_s).SetAsFloat(0);
    p.Post();
    QSqlQuery q = f.t.db().exec(u"SELECT VR_COMPRA, VR_COMPRA_ANTERIOR FROM CE_PRODUTOS WHERE"
                                " COD_EMP = 1 AND COD_PROD = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10.0);
}

// --- Customer baskets.

struct BasketDb : PriceDb {
    QList<QString> calls;
    BasketDb()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 5, 'LONDRINA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, BAIRRO, CIDADE) VALUES"
                " (1, 10, 'MERCADO SOL', 'CENTRO', 5), (1, 11, 'PADARIA LUA', 'VILA', 5)"_s);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE) VALUES (1, 1, 2, 3), (1, 1, 3, 1)"_s);
        db.exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 10, 1), (1, 10, 2), (1, 11, 1)"_s);
        dm->VincCliProdPesquisaItens = [this](bool reopen) {
            calls << (reopen ? u"reabre"_s : u"fecha"_s);
        };
        dm->VincCliProdHabilitaProdInferior = [this](bool on) {
            calls << (on ? u"habilita"_s : u"desabilita"_s);
        };
    }
    void openItems(int customer)
    {
        Dataset &items = dm->adodtsVincCliProdItens;
        items.Close();
        items.ParamByName(u"PCOD_EMP"_s).SetValue(1);
        items.ParamByName(u"PCOD_CLI"_s).SetValue(customer);
        items.Open();
    }
};

TEST(TdmVendaPrices, BasketItemsShowTheProductAndItsComponents)
{
    BasketDb f;
    f.openItems(10);
    Dataset &items = f.dm->adodtsVincCliProdItens;
    ASSERT_TRUE(items.Locate(u"COD_PROD"_s, 1));
    EXPECT_EQ(items.FieldByName(u"CALC_DESCRICAO"_s).AsString(), u"ARROZ"_s);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"CALC_VR_TOTAL"_s).AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"CALC_VR_COMPRA"_s).AsFloat(), 10.0);
    EXPECT_DOUBLE_EQ(items.FieldByName(u"CALC_PERC_LUCRO"_s).AsFloat(), 25.0);
    EXPECT_EQ(items.FieldByName(u"CALC_QTD_ITENS"_s).AsInteger(), 2);

    Dataset &customers = f.dm->adodtsVincCliProd;
    customers.ParamByName(u"COD_EMP"_s).SetValue(1);
    customers.Open();
    EXPECT_EQ(customers.RecordCount(), 2);
    EXPECT_EQ(customers.FieldByName(u"CALC_FANTASIA"_s).AsString(), u"MERCADO SOL"_s);
}

TEST(TdmVendaPrices, BasketDeletesTouchOnlyTheLinks)
{
    BasketDb f;
    f.openItems(10);
    Dataset &items = f.dm->adodtsVincCliProdItens;
    ASSERT_TRUE(items.Locate(u"COD_PROD"_s, 1));
    items.Delete();
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_CLIENTEXPRODUTO WHERE COD_CLI = 10"_s).toInt(), 1);
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_CLIENTEXPRODUTO WHERE COD_CLI = 11"_s).toInt(), 1);

    Dataset &customers = f.dm->adodtsVincCliProd;
    customers.ParamByName(u"COD_EMP"_s).SetValue(1);
    customers.Open();
    ASSERT_TRUE(customers.Locate(u"COD_CLI"_s, 11));
    customers.Delete();
    EXPECT_EQ(f.count(u"VD_CLIENTEXPRODUTO"_s), 1);
    EXPECT_EQ(f.count(u"TCLIENTES"_s), 2);
    EXPECT_EQ(f.count(u"CE_PRODUTOS"_s), 3);
    EXPECT_EQ(f.count(u"CE_ARVOREPRODUTOS"_s), 2);
}

TEST(TdmVendaPrices, BasketWindowReloadsAfterPostAndCancel)
{
    BasketDb f;
    f.openItems(11);
    Dataset &items = f.dm->adodtsVincCliProdItens;
    items.Append();
    items.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
    items.FieldByName(u"COD_CLI"_s).SetAsInteger(11);
    items.FieldByName(u"COD_PROD"_s).SetAsInteger(2);
    items.Post();
    EXPECT_EQ(f.calls, (QList<QString>{u"fecha"_s, u"reabre"_s, u"desabilita"_s}));
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_CLIENTEXPRODUTO WHERE COD_CLI = 11"_s).toInt(), 2);
    f.calls.clear();
    items.Append();
    items.Cancel();
    EXPECT_EQ(f.calls, QList<QString>{u"desabilita"_s});
}

// --- Negotiated prices.

TEST(TdmVendaPrices, NegotiatedPricesWriteBackAndShowTheirDescriptions)
{
    PriceDb f;
    f.t.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                  " (1, 10, 'MERCADO SOL')"_s);
    // Another company's negotiation of the same key stays as it is.
    f.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, VLR_NEGOC) VALUES"
                  " (2, 10, 1, 99)"_s);
    Dataset &tb = f.dm->tb_NegocPreco;
    tb.ParamByName(u"COD_EMP"_s).SetValue(1);
    tb.Open();
    EXPECT_EQ(tb.FindField(u"SENHA_NEGOC_ESPECIFICA"_s), nullptr);
    tb.Append();
    tb.FieldByName(u"COD_CLI"_s).SetAsInteger(10);
    tb.FieldByName(u"SEQUENCIA"_s).SetAsInteger(1);
    tb.FieldByName(u"COD_PROD"_s).SetAsInteger(1);
    tb.FieldByName(u"VLR_NEGOC"_s).SetAsFloat(11.5);
    tb.FieldByName(u"TIPO_VALIDADE"_s).SetAsString(u"P"_s);
    tb.FieldByName(u"STATUS"_s).SetAsString(u"A"_s);
    tb.Post();
    tb.Edit();
    tb.FieldByName(u"VLR_NEGOC"_s).SetAsFloat(11.25);
    tb.Post();
    EXPECT_DOUBLE_EQ(f.value(u"SELECT VLR_NEGOC FROM VD_NEGOCPRECO WHERE COD_EMP = 1"_s).toDouble(),
                     11.25);
    EXPECT_DOUBLE_EQ(f.value(u"SELECT VLR_NEGOC FROM VD_NEGOCPRECO WHERE COD_EMP = 2"_s).toDouble(),
                     99.0);

    f.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD,"
                  " TIPO_VALIDADE, STATUS) VALUES (1, 10, 2, 2, 'D', 'U')"_s);
    Dataset &list = f.dm->adodtsNegocPreco;
    list.ParamByName(u"COD_EMP"_s).SetValue(1);
    list.Open();
    EXPECT_EQ(list.FindField(u"SENHA_NEGOC_ESPECIFICA"_s), nullptr);
    ASSERT_TRUE(list.Locate(u"SEQUENCIA"_s, 1));
    EXPECT_EQ(list.FieldByName(u"Desc_TipoValidade"_s).AsString(), u"Próx.Pedido"_s);
    EXPECT_EQ(list.FieldByName(u"Desc_Status"_s).AsString(), u"Cadastrado"_s);
    EXPECT_EQ(list.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"MERCADO SOL"_s);
    EXPECT_EQ(list.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ"_s);
    ASSERT_TRUE(list.Locate(u"SEQUENCIA"_s, 2));
    EXPECT_EQ(list.FieldByName(u"Desc_TipoValidade"_s).AsString(), u"Período"_s);
    EXPECT_EQ(list.FieldByName(u"Desc_Status"_s).AsString(), u"Utilizado"_s);

    ASSERT_TRUE(tb.Locate(u"SEQUENCIA"_s, 1));
    tb.Delete();
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_NEGOCPRECO WHERE COD_EMP = 1 AND SEQUENCIA = 1"_s)
                  .toInt(),
              0);
    EXPECT_EQ(f.count(u"VD_NEGOCPRECO"_s), 2);
}

TEST(TdmVendaPrices, NegotiationPasswordIsKeptAsAHash)
{
    PriceDb f;
    const PasswordHashLimits before = passwordHashLimits();
    setPasswordHashLimits(minimumPasswordHashLimits());
    f.t.db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA) VALUES (1, 10, 1)"_s);
    f.dm->GravaSenhaNegocPreco(1, 10, u"4321"_s);
    const QString stored =
        f.value(u"SELECT SENHA_NEGOC_ESPECIFICA FROM VD_NEGOCPRECO WHERE COD_EMP = 1"_s).toString();
    EXPECT_FALSE(stored.contains(u"4321"_s));
    EXPECT_TRUE(f.dm->ConfereSenhaNegocPreco(1, 10, u"4321"_s));
    EXPECT_FALSE(f.dm->ConfereSenhaNegocPreco(1, 10, u"1234"_s));
    EXPECT_FALSE(f.dm->ConfereSenhaNegocPreco(2, 10, u"4321"_s));
    setPasswordHashLimits(before);
}

} // namespace
