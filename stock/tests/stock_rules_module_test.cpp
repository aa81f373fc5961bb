/*
 * Exercises the datasets of the stock data module Tdm_est on a seeded test database: calculated
 * fields, detail datasets that follow the scroll, checks made before a post and the writing back
 * of edited rows. The module takes its company and user from TRyApplicationContext, which is
 * shared state, so each test sets it before opening datasets and clears it at the end. Callbacks
 * on the module stand in for the windows that would otherwise answer it, and ScriptedMessages
 * collects the message boxes. Rows of a second company with the same codes are seeded beside the
 * first one's, so a query that forgets the company shows up as a wrong count or name.
 */
#include "stock/tdm_est.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/tests/parceiros_da_empresa.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Product 10 has a weight, a sector and stock in two branches; product 11 has neither weight,
// sector nor branch rows and covers the empty cases. Only branch 2 has its own prices.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'FILIAL NORTE'), (2, 1, 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
            " (1, 1, 'MERCEARIA', 'MER'), (2, 1, 'OUTRA', 'OUT')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, ESTOQUE, COD_SET)"
            " VALUES (1, 10, 'ARROZ 5KG', 5, 12, 1), (1, 11, 'SEM PESO', NULL, 3, NULL),"
            " (2, 10, 'OUTRA EMPRESA', 1, 1, 1)"_s);
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
            " QTD_EMPENHO) VALUES (1, 1, 10, 8, 7, 2), (1, 2, 10, 4, 4, 1), (2, 1, 10, 1, 1, 0)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO,"
            " VR_VENDA, INATV_FIL) VALUES (1, 2, 10, 20, 10, 22, 'N')"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema, registerStockSchema}};
    // Declared after the database so that it is destroyed before it; the module holds datasets on
    // that connection.
    std::unique_ptr<Tdm_est> est;
    Fixture()
    {
        // The data and the context both have to be in place before the module is built and its
        // datasets are opened.
        seed(t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        est = std::make_unique<Tdm_est>(t.db());
    }
    ~Fixture()
    {
        // The context outlives the fixture, so it is reset here to keep company 1 and user 5 from
        // reaching the next test.
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }
};

} // namespace

TEST(StockRulesModule, ProductsOfTheCompanyWithWeightAndSectorAndBranchStockFollowingTheScroll)
{
    Fixture f;
    db::Dataset &prod = f.est->tbProd;
    prod.Open();
    // Three products are seeded, one of them for company 2.
    ASSERT_EQ(prod.RecordCount(), 2);
    // Stock times net weight: 12 x 5 = 60.
    EXPECT_DOUBLE_EQ(prod.FieldByName(u"PESO_KG"_s).AsFloat(), 60);
    EXPECT_EQ(prod.FieldByName(u"SETOR_ABREV"_s).AsString(), u"MER"_s);

    // The scroll reopened the stock per branch for product 10.
    db::Dataset &branches = f.est->adodtsConsEstoqFil;
    ASSERT_TRUE(branches.Active());
    ASSERT_EQ(branches.RecordCount(), 2);
    EXPECT_EQ(branches.FieldByName(u"FILIAL"_s).AsString(), u"001-MATRIZ"_s);
    // The same product's weight, by the branch's own stock: 8 x 5 = 40.
    EXPECT_DOUBLE_EQ(branches.FieldByName(u"PESO_KG"_s).AsFloat(), 40);
    branches.Next();
    EXPECT_EQ(branches.FieldByName(u"FILIAL"_s).AsString(), u"002-FILIAL NORTE"_s);
    // The sale price comes from the branch's product row, which the seed gives to branch 2 alone.
    EXPECT_DOUBLE_EQ(branches.FieldByName(u"VR_VENDA"_s).AsFloat(), 22);
    EXPECT_EQ(branches.FieldByName(u"INATV_FIL"_s).AsString(), u"N"_s);

    prod.Next();
    // Product 11 has no net weight, and the product stays null instead of becoming 0.
    EXPECT_TRUE(prod.FieldByName(u"PESO_KG"_s).IsNull());
    // The scroll refilled the same dataset, so the reference taken earlier now shows product 11,
    // which has no branch rows.
    EXPECT_EQ(branches.RecordCount(), 0);
}

TEST(StockRulesModule, ScrollInsideATransactionLeavesTheBranchStockAlone)
{
    Fixture f;
    f.est->tbProd.Open();
    // Opening the products filled the branch stock already. Closing it by hand makes a later
    // reopening visible.
    f.est->adodtsConsEstoqFil.Close();
    db::Transaction tx(f.t.db());
    f.est->tbProd.Next();
    EXPECT_FALSE(f.est->adodtsConsEstoqFil.Active());
}

TEST(StockRulesModule, ProductLookupWindowGetsTheBranchesTheUserMaySee)
{
    Fixture f;
    // With HABVISFIL at S the user sees just the branches listed for him, here branch 2 alone.
    f.t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                  " (1, 5, 'ANA', 'S')"_s);
    f.t.db().exec(
        u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 5, 2)"_s);
    // Reports the product lookup window as open, which sends the branch stock to the user's
    // visible-branches rows instead of the ordinary dataset.
    f.est->TabProdAberto = [] { return true; };
    bool invoice = false;
    // Captured by reference, so the test can change the answer later without replacing the
    // callback.
    f.est->DigitaNfAberto = [&invoice] { return invoice; };
    f.est->tbProd.Open();
    db::Dataset &rows = f.est->adoprcEstoqueFilialVisUsuarioRows;
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(u"COD_FIL"_s).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"ESTOQUE"_s).AsFloat(), 4);

    // With N the list of visible branches no longer applies and both branches appear.
    f.t.db().exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'N'"_s);
    invoice = true;
    // Moving away and back returns to product 10 and makes the scroll handler run again under the
    // changed user right and invoice state.
    f.est->tbProd.Next();
    f.est->tbProd.Prior();
    ASSERT_EQ(rows.RecordCount(), 2);
    // Branch 1 holds 8 in stock but 7 in fiscal stock, which is the figure shown while the invoice
    // window is open.
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"ESTOQUE"_s).AsFloat(), 7); // fiscal stock of branch 1
    // The ordinary dataset stayed closed throughout: the scroll fills one or the other.
    EXPECT_FALSE(f.est->adodtsConsEstoqFil.Active());
}

TEST(StockRulesModule, ReservedStockRowsOfAProduct)
{
    Fixture f;
    // Branch 0 stands for the whole company: 2 + 1 reserved out of 12 leaves 9 available.
    f.est->AbreEmpenhoVda(1, 0, 10);
    db::Dataset &rows = f.est->adoqryEmpenhoVda;
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"ESTOQUE"_s).AsFloat(), 12);
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"QTD_EMPENHO"_s).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(rows.FieldByName(u"ESTOQUE_REAL"_s).AsFloat(), 9);
    f.est->AbreEmpenhoVda(1, 2, 10);
    // With a branch given, that branch alone counts: 4 - 1 = 3.
    EXPECT_DOUBLE_EQ(f.est->adoqryEmpenhoVda.FieldByName(u"ESTOQUE_REAL"_s).AsFloat(), 3);
    f.est->AbreEmpenhoVda(1, 1, 11);
    // A product without branch stock gives no row at all, not a row of zeros.
    EXPECT_EQ(f.est->adoqryEmpenhoVda.RecordCount(), 0);
}

TEST(StockRulesModule, RegistersWriteBackByCompanyAndKey)
{
    Fixture f;
    db::Dataset &sectors = f.est->tbSetorEstoque;
    sectors.Open();
    ASSERT_EQ(sectors.RecordCount(), 1);
    sectors.Edit();
    sectors.FieldByName(u"DESCRICAO"_s).SetAsString(u"SECOS"_s);
    // The update must address the row by company and code together, since company 2 has a sector 1
    // as well.
    sectors.Post();
    sectors.Append();
    // The key columns of a new row are filled by the caller, the company included.
    sectors.FieldByName(u"COD_EMP"_s).SetValue(1);
    sectors.FieldByName(u"COD_SET"_s).SetValue(2);
    sectors.FieldByName(u"DESCRICAO"_s).SetAsString(u"FRIOS"_s);
    sectors.Post();
    EXPECT_EQ(
        f.t.db()
            .scalar(u"SELECT DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = 1 AND COD_SET = 1"_s)
            .toString(),
        u"SECOS"_s);
    // Company 2's sector 1 is untouched.
    EXPECT_EQ(
        f.t.db().scalar(u"SELECT DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = 2"_s).toString(),
        u"OUTRA"_s);
    sectors.First();
    sectors.Delete();
    // Two sectors at the start, one added and one deleted leaves two, company 2's among them.
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_SETORESTOQUE"_s).toInt(), 2);
}

TEST(StockRulesModule, LotInclusionKindText)
{
    Fixture f;
    // Covers the three known kinds, 0 to 2, plus an unknown number and a null.
    f.t.db().exec(
        u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_PROD, TIPO_INCLUSAO)"
        " VALUES (1, 1, 10, 0), (2, 1, 10, 1), (3, 1, 10, 2), (4, 1, 10, 7), (5, 1, 10, NULL)"_s);
    db::Dataset &lots = f.est->adodtsValidade;
    lots.Open();
    QStringList texts;
    for (lots.First(); !lots.Eof(); lots.Next())
        texts << lots.FieldByName(u"DESC_TIPO_INCLUSAO"_s).AsString();
    // An unknown kind and a null both give an empty text rather than an error.
    EXPECT_EQ(texts, (QStringList{u"0 - Manual"_s, u"1 - Lanc. Entrada"_s, u"2 - Lanc. XML"_s,
                                  QString(), QString()}));
}

// The dates are offsets from the day of the run, so the cases keep their meaning on any day.
struct LotDatesCase {
    int madeDaysFromToday;
    int validDaysFromToday;
    const char *message; // nullptr: accepted
};

class StockRulesLotDates : public ::testing::TestWithParam<LotDatesCase> {};

TEST_P(StockRulesLotDates, LotsKeyedInTheMovementWindowAreChecked)
{
    const LotDatesCase c = GetParam();
    Fixture f;
    ScriptedMessages boxes;
    int focused = 0;
    // Counts how often the module asks the window to put the focus back on the lots' grid.
    f.est->FocaGridValidade = [&focused] { ++focused; };
    db::Dataset &lots = f.est->adodtsTmpValidade;
    // The parameter limits the dataset to the lots of one movement, and the row appended below
    // carries the same number.
    lots.ParamByName(u"LANC"_s).SetValue(77);
    lots.Open();
    lots.Append();
    lots.FieldByName(u"ID_LOTEVALIDADE"_s).SetValue(1);
    lots.FieldByName(u"COD_EMP"_s).SetValue(1);
    lots.FieldByName(u"LANC"_s).SetValue(77);
    // Taken from the machine's clock, as this fixture sets no fixed one.
    const QDate today = QDate::currentDate();
    lots.FieldByName(u"DT_FABRICACAO"_s).SetAsDate(today.addDays(c.madeDaysFromToday));
    lots.FieldByName(u"DT_VALIDADE"_s).SetAsDate(today.addDays(c.validDaysFromToday));
    if (!c.message) {
        lots.Post();
        EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE"_s).toInt(), 1);
        EXPECT_TRUE(boxes.texts().isEmpty());
        return;
    }
    // The check runs before the write and aborts the post, so nothing reaches the table.
    EXPECT_THROW(lots.Post(), db::AbortError);
    // The row stays open for correction, with what was typed still in it.
    EXPECT_EQ(lots.State(), db::DatasetState::Insert);
    // One box at most, even when both dates are wrong: the post stops at the first failed check.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_LOTEVALIDADE"_s).toInt(), 0);
}

// Today is accepted for both dates, which pins the comparisons as strict. The last case breaks
// both rules and expects the manufacturing message, so that date is checked first.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockRulesLotDates,
    ::testing::Values(LotDatesCase{-10, 30, nullptr}, LotDatesCase{0, 0, nullptr},
                      LotDatesCase{1, 30, "Data de Fabricação maior que data atual! "},
                      LotDatesCase{-30, -1, "Data de Validade menor que data atual! "},
                      LotDatesCase{2, -1, "Data de Fabricação maior que data atual! "}));

TEST(StockRulesModule, InventoryGridAddsTheBranchQuantitiesRoundingAfterEachAddition)
{
    Fixture f;
    db::Dataset &inv = f.est->cdsInv;
    // The grid's columns are defined by hand because it has no table behind it. Each branch has a
    // quantity column whose name starts with FIL_.
    inv.addFieldDef(u"COD_PROD"_s, db::FieldType::Integer);
    inv.addFieldDef(u"DESCRICAO"_s, db::FieldType::String, 60);
    inv.addFieldDef(u"UNID"_s, db::FieldType::String, 5);
    inv.addFieldDef(u"Estoque"_s, db::FieldType::Float);
    inv.addFieldDef(u"FIL_1"_s, db::FieldType::Float);
    inv.addFieldDef(u"FIL_2"_s, db::FieldType::Float);
    inv.CreateDataSet();
    inv.Append();
    inv.FieldByName(u"COD_PROD"_s).SetValue(10);
    inv.Post();
    // The row is posted first and then edited, as a user filling in quantities on an existing line
    // would do.
    inv.Edit();
    inv.FieldByName(u"FIL_1"_s).SetAsFloat(1.0005);
    inv.FieldByName(u"FIL_2"_s).SetAsFloat(2);
    inv.Post();
    // The test never sets this total. 1.0005 is rounded to 1.001 at three decimals and adding 2
    // gives 3.001.
    EXPECT_DOUBLE_EQ(inv.FieldByName(u"Estoque"_s).AsFloat(), 3.001);
}

TEST(StockRulesModule, ReturnedQuantityCannotExceedTheInvoicedOne)
{
    Fixture f;
    ScriptedMessages boxes;
    db::Dataset &items = f.est->cdsItensDevol;
    items.addFieldDef(u"Qtd"_s, db::FieldType::Float);
    items.addFieldDef(u"QtdDevol"_s, db::FieldType::Float);
    items.addFieldDef(u"Vr_Unit"_s, db::FieldType::Float);
    items.addFieldDef(u"Vr_Total"_s, db::FieldType::Float);
    items.CreateDataSet();
    items.Append();
    // The invoiced quantity is the upper limit for what may be returned on this line.
    items.FieldByName(u"Qtd"_s).SetAsFloat(4);
    items.FieldByName(u"Vr_Unit"_s).SetAsFloat(2.5);
    items.Post();
    items.Edit();
    items.FieldByName(u"QtdDevol"_s).SetAsFloat(5);
    EXPECT_THROW(items.Post(), db::AbortError);
    EXPECT_EQ(boxes.last().text, u"Qtd. Devolvida não pode ser maior que a Qtd. Faturada"_s);
    // The refused post left the row in edit, so the quantity can be corrected and posted without
    // another Edit.
    items.FieldByName(u"QtdDevol"_s).SetAsFloat(3);
    items.Post();
    // The total follows the returned quantity, not the invoiced one: 3 x 2.5 = 7.5, where 4 would
    // give 10.
    EXPECT_DOUBLE_EQ(items.FieldByName(u"Vr_Total"_s).AsFloat(), 7.5);
}

TEST(StockRulesModule, CreationOpensTheLookupsOfTheCompany)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'B'),"
                  " (1, 2, 'A'), (2, 3, 'C')"_s);
    f.est->DataModuleCreate();
    ASSERT_TRUE(f.est->adodtsLckClasse.Active());
    EXPECT_EQ(f.est->adodtsLckClasse.RecordCount(), 2);
    // The lookup is sorted by description: A comes first although its code is 2.
    EXPECT_EQ(f.est->adodtsLckClasse.FieldByName(u"DESCRICAO"_s).AsString(), u"A"_s);
    EXPECT_TRUE(f.est->adodtsLckFabricante.Active());
    EXPECT_TRUE(f.est->adodtsLckMercadoria.Active());
    // Counts the datasets the module lists; adding or removing one has to be matched here.
    EXPECT_EQ(f.est->Datasets().size(), 40);
}

TEST(StockRulesModule, EntriesShowTheirCounterpartOperationAndItemNamesReadOncePerCode)
{
    // Entries refer to customers, suppliers and operations, so this test registers more schemas
    // than the fixture and sets the company itself.
    TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema});
    db::Database &db = t.db();
    // Customer 15 and supplier 15 share a code on purpose: the entry's FLAG alone decides which
    // register gives the name.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CNPJ) VALUES"
            " (1, 15, 'MERCADO CLIENTE', '11111111000111'), (2, 15, 'OUTRA', '2')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, CNPJ) VALUES"
            " (1, 15, 'FORNECEDOR QUINZE', '22222222000122')"_s);
    // Operation 2 is inserted before operation 1, so taking the first one for an entry without a
    // code has to go by its key and not by insertion.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
            " (1, 2, '1202', 'DEVOLUCAO'), (1, 1, '1102', 'COMPRA'), (2, 1, '5102', 'OUTRA')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 10, 'ARROZ'),"
            " (2, 10, 'OUTRA EMPRESA')"_s);
    // Entry 1 names a customer, entry 2 a supplier without an operation code, and entry 3 the same
    // supplier with one.
    db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_FORN, FLAG, CFOP) VALUES"
            " (1, 1, 15, 'C', '1202'), (1, 2, 15, 'F', NULL), (1, 3, 15, 'F', '1102'),"
            " (2, 1, 15, 'C', '5102')"_s);
    // The product of an item is text, and X is not a product code, which covers an item whose name
    // cannot be found.
    db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO, QTD)"
            " VALUES (1, 1, 1, 1, '10', 2), (1, 1, 2, 1, 'X', 1), (1, 2, 1, 1, '10', 3)"_s);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    Tdm_est est(db);

    est.tbMovim.Open();
    est.tbmvitem.Open();
    ASSERT_EQ(est.tbMovim.RecordCount(), 3);
    EXPECT_EQ(est.tbMovim.FieldByName(u"FORNEC"_s).AsString(), u"MERCADO CLIENTE"_s);
    EXPECT_EQ(est.tbMovim.FieldByName(u"CNPJ_FORN"_s).AsString(), u"11111111000111"_s);
    EXPECT_EQ(est.tbMovim.FieldByName(u"DESC_CFO"_s).AsString(), u"DEVOLUCAO"_s);
    ASSERT_EQ(est.tbmvitem.RecordCount(), 2);
    EXPECT_EQ(est.tbmvitem.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ"_s);
    est.tbmvitem.Next();
    // An unknown product code leaves the name empty and does not stop the scroll.
    EXPECT_EQ(est.tbmvitem.FieldByName(u"DESCRICAO"_s).AsString(), QString());

    est.tbMovim.Next();
    EXPECT_EQ(est.tbMovim.FieldByName(u"FORNEC"_s).AsString(), u"FORNECEDOR QUINZE"_s);
    EXPECT_EQ(est.tbMovim.FieldByName(u"CNPJ_FORN"_s).AsString(), u"22222222000122"_s);
    // No operation code: the company's first operation.
    EXPECT_EQ(est.tbMovim.FieldByName(u"DESC_CFO"_s).AsString(), u"COMPRA"_s);
    // The items followed the move to entry 2, which has a single one.
    EXPECT_EQ(est.tbmvitem.RecordCount(), 1);

    // Names are read once per code: a change shows only when the entries are read again.
    db.exec(u"UPDATE TFORNECEDOR SET FANTASIA = 'NOVO NOME'"_s);
    // Entry 3 has the same supplier as entry 2, so its name comes from what was already read and
    // not from the changed row.
    est.tbMovim.Next();
    EXPECT_EQ(est.tbMovim.FieldByName(u"FORNEC"_s).AsString(), u"FORNECEDOR QUINZE"_s);
    est.tbMovim.Close();
    // Closing and reopening drops the names read so far, and the last entry then shows the new
    // one.
    est.tbMovim.Open();
    est.tbMovim.Last();
    EXPECT_EQ(est.tbMovim.FieldByName(u"FORNEC"_s).AsString(), u"NOVO NOME"_s);

    // Inside a transaction (the entry save) nothing is looked up.
    est.tbMovim.Close();
    {
        // Limited to this block, so the transaction ends before the context is cleared.
        db::Transaction tx(db);
        est.tbMovim.Open();
        EXPECT_TRUE(est.tbMovim.FieldByName(u"FORNEC"_s).IsNull());
    }
    db::TRyApplicationContext::SetCompanyData({});
}

// With the company's 3,000 suppliers and 3,000 customers (parceirosDaEmpresa): each entry's
// supplier or customer name is read by its code never analysed, in the first run's plan and the
// reused one, and analysed; by the company alone the cities' or sellers' index was read whole
// for each name.
TEST(StockRulesModule, EachEntrysCounterpartIsReadByItsCode)
{
    TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema});
    db::Database &db = t.db();
    stock::testing::parceirosDaEmpresa(db, true);
    // One entry for a customer and one for a supplier, so that each register is read exactly once.
    db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_FORN, FLAG, CFOP) VALUES"
            " (1, 1, 15, 'C', '1202'), (1, 2, 1500, 'F', '1102')"_s);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    Tdm_est est(db);
    db::StatementRecorder recorder;
    // Attached after the seeding, so the recorded statements are those of opening and scrolling
    // the entries.
    db.setStatementRecorder(&recorder);
    est.tbMovim.Open();
    const QString customer = est.tbMovim.FieldByName(u"FORNEC"_s).AsString();
    est.tbMovim.Next();
    const QString supplier = est.tbMovim.FieldByName(u"FORNEC"_s).AsString();
    est.tbMovim.Close();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(customer, u"CLIENTE"_s);
    EXPECT_EQ(supplier, u"FORNECEDOR"_s);
    std::vector<db::RecordedStatement> names;
    // Keeps just the lookups of names; the query for the entries themselves is of no interest
    // here.
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s) || st.sql.contains(u"TCLIENTES"_s))
            names.push_back(st);
    // One lookup per entry: a customer's entry does not also search the suppliers, or the other
    // way round.
    ASSERT_EQ(names.size(), 2u);
    const QStringList registers{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshFromAnyKey(db, names, registers),
                                "counterpart");
    // Refreshes the planner's statistics so that the same statements are judged once more with the
    // tables analysed.
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, names, registers),
                                "counterpart, analysed");
    db::TRyApplicationContext::SetCompanyData({});
}

TEST(StockRulesModule, KitComponentsPriceTheirSaleAndTotalAndPostTheSalePrice)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 20, 'CESTA BASICA', 'CX'), (1, 21, 'OLEO', 'LT')"_s);
    // Company 2 has a kit with the same code and component, which must stay out of both datasets.
    db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE,"
            " REAJUSTE, VR_COMPRA, VR_VENDA, ENVIA_PDV) VALUES (1, 20, 10, 2, 0, 4, 0, 'S'),"
            " (2, 20, 10, 1, 0, 1, 0, 'N')"_s);
    f.est->adodtsArvoreProdutosMestre.Open();
    ASSERT_EQ(f.est->adodtsArvoreProdutosMestre.RecordCount(), 1);
    EXPECT_EQ(f.est->adodtsArvoreProdutosMestre.FieldByName(u"CALC_DESCRICAO"_s).AsString(),
              u"CESTA BASICA"_s);

    int totals = 0;
    QList<bool> enabled;
    // Both callbacks only record, so the test can check how often and with what value the module
    // calls the window.
    f.est->CalculaTotaisKit = [&totals] { ++totals; };
    f.est->HabilitaArvoreInferior = [&enabled](bool on) { enabled << on; };
    db::Dataset &parts = f.est->adodtsArvoreProdutos;
    parts.ParamByName(u"PCOD_EMP"_s).SetValue(1);
    parts.ParamByName(u"PCOD_PROD"_s).SetValue(20);
    parts.Open();
    ASSERT_EQ(parts.RecordCount(), 1);
    EXPECT_EQ(parts.FieldByName(u"CALC_DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    parts.Append();
    parts.FieldByName(u"COD_EMP"_s).SetValue(1);
    parts.FieldByName(u"COD_PROD"_s).SetValue(20);
    parts.FieldByName(u"COD_COMPONENTE"_s).SetValue(21);
    parts.FieldByName(u"QTD_COMPONENTE"_s).SetAsFloat(3);
    parts.FieldByName(u"VR_COMPRA"_s).SetAsFloat(10);
    parts.FieldByName(u"REAJUSTE"_s).SetAsFloat(15);
    // The price is calculated while the row is still being typed, before any post: 10 raised by 15
    // percent is 11.5.
    EXPECT_DOUBLE_EQ(parts.FieldByName(u"CALC_VR_VENDA"_s).AsFloat(), 11.5);
    // The total uses the adjusted price: 3 x 11.5 = 34.5.
    EXPECT_DOUBLE_EQ(parts.FieldByName(u"CALC_VR_TOTAL"_s).AsFloat(), 34.5);
    EXPECT_EQ(parts.FieldByName(u"CALC_UNID"_s).AsString(), u"LT"_s);
    parts.Post();
    // The kit's totals were recalculated once, for the post, and not for each field that was set.
    EXPECT_EQ(totals, 1);
    // The test leaves VR_VENDA unset, so the stored value can only come from the calculated price
    // written during the post.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_VENDA FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                               " COD_COMPONENTE = 21"_s)
                         .toDouble(),
                     11.5);
    parts.Edit();
    parts.Cancel();
    // Over the append, the post, the edit and the cancel the callback ran exactly once, with
    // false.
    EXPECT_EQ(enabled, QList<bool>{false});
}
