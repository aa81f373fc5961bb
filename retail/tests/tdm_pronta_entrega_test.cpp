/*
 * Runs the van-sales data module against a small seeded database and checks the columns its
 * datasets work out for themselves: names, vans, situations, quantities sold and current, costs
 * and invoice numbers. VanDb builds the schema, sets company 1 as the current company, inserts the
 * rows and creates the module; a test then opens a dataset, positions it on a row and compares
 * fields. A shared theme is that look-ups run in a fixed order and that a missing or failing one
 * leaves the later columns of that row null. ScriptedMessages stands in for message boxes, so a
 * test can also prove that none appeared.
 */
#include "retail/tdm_pronta_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QObject>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1:
//   branches 1 "CD CENTRAL" (the distribution centre of the parameters) and 5 "PE ROTA NORTE",
//   whose van is vehicle 3 "FIORINO" (default driver 9 "JOSE DA SILVA") of carrier 4;
//   branch 6 has a van without a default driver; branch 7 has no van.
//   customers 100 (itinerary 7 "ROTA NORTE") and 101, suppliers 200 and 201;
//   products 10 ARROZ (with a CD branch row), 11 FEIJAO (none), 12 ACUCAR (a CD branch row
//   without a purchase price);
//   load 50 of branch 5 on delivery load 900, with product rows 10 'E' (120 loaded, 100 of them
//   before the last effectuation), 10 'R' (30 counted) and 11 'R' (no 'E' row).
//   Orders on delivery load 900: 300 finalised, found by its invoice 5001/1 of branch 5 (12 of
//   product 10, 3 of 11); 301 finalised, by order number (8 of 10, and a cancelled item of 4);
//   302 open (50 of 10). Order 304, finalised with 70 of product 10, is on delivery load 901,
//   which belongs to no van load. 305 is finalised with invoice 5001 of series 2.
// Company 2 has a branch 5 and a product 10 of its own, which must never show.
struct VanDb {
    // The registration functions cover the tables of all the areas the module's look-ups join,
    // since a van load touches orders, invoices, stock and delivery loads.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, stock::registerStockSchema,
                    logistics::registerLogisticsSchema, registerRetailSchema}};
    // Declared after the database so that it is destroyed first: the module holds datasets on that
    // connection.
    std::unique_ptr<TdmProntaEntrega> dm;

    VanDb()
    {
        // The application context is shared by the whole process, so it is reset before company 1
        // is set; otherwise the company of an earlier test could remain in it.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'CD CENTRAL'), (1, 5, 'PE ROTA NORTE'), (1, 6, 'PE ROTA SUL'),"
                " (1, 7, 'LOJA'), (2, 5, 'OUTRA EMPRESA')"_s);
        // Customer 102 points at itinerary 8, which exists for company 2 alone. A look-up by
        // itinerary code without the company would wrongly find a name for it.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, ITNCOD) VALUES"
                " (1, 100, 'CLIENTE EMBARQUE', 7), (1, 101, 'CLIENTE RETORNO', NULL),"
                " (1, 102, 'CLIENTE SEM ROTA', 8)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES"
                " (1, 200, 'FORNECEDOR EMBARQUE'), (1, 201, 'FORNECEDOR RETORNO')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES"
                " (1, 7, 'ROTA NORTE'), (2, 8, 'OUTRA ROTA')"_s);
        db.exec(u"INSERT INTO PE_PARAMETROS (COD_EMP, COD_DIV_CD, CLIENTE_EMB, FORNECEDOR_EMB,"
                " CLIENTE_RET, FORNECEDOR_RET) VALUES (1, 1, 100, 200, 101, 201)"_s);
        // Branch 5 of company 2 also has a vehicle 3, so a join that leaves out the company would
        // bring in its row.
        db.exec(u"INSERT INTO PE_VEICULOS_EMBARQUE (COD_EMP, COD_DIV, COD_VEI, COD_TRANSP) VALUES"
                " (1, 5, 3, 4), (1, 6, 2, 4), (2, 5, 3, 4)"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, COD_MOTPDR) VALUES"
                " (1, 3, 'FIORINO', 9), (1, 2, 'KOMBI', NULL), (2, 3, 'OUTRO', 9)"_s);
        db.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL) VALUES"
                " (1, 4, 'TRANSPORTES SILVA')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES"
                " (1, 9, 'JOSE DA SILVA')"_s);
        // Cost per branch starts switched off; the tests that need it set the flag to 'S'
        // themselves.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, VR_VENDA,"
                " VR_COMPRA, ORIG_MERC) VALUES"
                " (1, 10, 'ARROZ 5KG', '7891000100103', 25.5, 18.25, '0'),"
                " (1, 11, 'FEIJAO 1KG', '7891000100110', 9.9, 6.4, '1'),"
                " (1, 12, 'ACUCAR 2KG', NULL, 7.5, 5.1, '0'),"
                " (2, 10, 'OUTRO PRODUTO', NULL, 1, 1, '2')"_s);
        // Product 11 has a row for branch 5 at 6.0 but none for the distribution centre, branch 1.
        // A cost of 6.0 would therefore mean that the wrong branch was read.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) VALUES"
                " (1, 1, 10, 17.5), (1, 1, 12, NULL), (1, 5, 11, 6.0)"_s);

        db.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, STATUS) VALUES"
                " (50, 1, 5, 'T')"_s);
        // The 'R' rows leave QTD_CARREG_ANT null, which the quantities must treat as zero: 30
        // counted gives a recharge of 30.
        db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, QTD,"
                " QTD_CARREG_ANT) VALUES (50, 10, 'E', 120, 100), (50, 10, 'R', 30, NULL),"
                " (50, 11, 'R', 5, NULL)"_s);
        db.exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES"
                " (1, 50, 900)"_s);
        // COD_PED holds an invoice number for 'NF' documents and an order number for 'PD' ones.
        // Document 5001 therefore leads to order 300 through branch, number and series, while 301
        // is the order itself.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 900, 5001, 'NF', '1', 5), (1, 900, 301, 'PD', '', 5),"
                " (1, 900, 302, 'PD', '', 5), (1, 901, 304, 'PD', '', 5)"_s);
        // Order 300 belongs to branch 1 but was invoiced by branch 5, so the match has to use
        // COD_FIL_NF and not COD_DIV. Order 305 shares that branch and number and differs in
        // series alone.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, COD_FIL_NF, NF,"
                " SERIE) VALUES (1, 300, 1, 'F', 5, 5001, '1'), (1, 301, 5, 'F', NULL, NULL, NULL),"
                " (1, 302, 5, 'A', NULL, NULL, NULL), (1, 304, 5, 'F', NULL, NULL, NULL),"
                " (1, 305, 5, 'F', 5, 5001, '2')"_s);
        // The quantities differ so that a wrong total points at its cause: 20 is right, 24 would
        // include the cancelled item, 60 order 305, 70 the open order 302 and 90 order 304.
        // COD_PROD is text in this table and a number in the load's product rows.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " VALUES (1, 300, 1, '10', 12, 'N'), (1, 300, 2, '11', 3, 'N'),"
                " (1, 301, 1, '10', 8, 'N'), (1, 301, 2, '10', 4, 'S'),"
                " (1, 302, 1, '10', 50, 'N'), (1, 304, 1, '10', 70, 'N'),"
                " (1, 305, 1, '10', 40, 'N')"_s);
        // Created last, once the current company and the rows are in place.
        dm = std::make_unique<TdmProntaEntrega>(db);
    }

    db::Database &db() { return t.db(); }
};

// Returns the variant as it stands, for numeric comparisons; textOf below goes through the field's
// string form instead.
QVariant value(db::Dataset &d, const char *field)
{
    return d.FieldByName(QString::fromUtf8(field)).Value();
}

QString textOf(db::Dataset &d, const char *field)
{
    return d.FieldByName(QString::fromUtf8(field)).AsString();
}

// The product rows of load 50, positioned on one.
void openProducts(TdmProntaEntrega &dm, int product, const char *direction)
{
    db::Dataset &d = dm.adodtsProdProntaEntrega;
    // Closed first because tests call this helper repeatedly on the same dataset, and a changed
    // flag or new rows are read when it opens again.
    d.Close();
    d.setSql(u"SELECT * FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = :ID_CARREGTO"
             " ORDER BY COD_PROD, TIPO_ER"_s);
    d.ParamByName(u"ID_CARREGTO"_s).SetValue(50);
    d.Open();
    // Product and direction together identify a row, as product 10 has both an 'E' and an 'R' row.
    // ASSERT macros need a function returning void, and a failure here ends this helper, not the
    // calling test.
    ASSERT_TRUE(d.Locate(u"COD_PROD;TIPO_ER"_s, {product, QString::fromUtf8(direction)}));
}

} // namespace

// --- Parameters.

TEST(TdmProntaEntregaParametros, NamesTheBranchCustomersSuppliersAndItinerary)
{
    VanDb v;
    ScriptedMessages boxes;
    db::Dataset &d = v.dm->adodtsPEParametros;
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(textOf(d, "FILIAL_CD"), u"CD CENTRAL"_s);
    EXPECT_EQ(textOf(d, "CLIENTE_EMB_DESCRICAO"), u"CLIENTE EMBARQUE"_s);
    EXPECT_EQ(textOf(d, "FORNECEDOR_EMB_DESCRICAO"), u"FORNECEDOR EMBARQUE"_s);
    EXPECT_EQ(textOf(d, "CLIENTE_RET_DESCRICAO"), u"CLIENTE RETORNO"_s);
    EXPECT_EQ(textOf(d, "FORNECEDOR_RET_DESCRICAO"), u"FORNECEDOR RETORNO"_s);
    // The itinerary is that of the loading customer, 100; the return customer, 101, has none.
    EXPECT_EQ(value(d, "COD_ITI").toInt(), 7);
    EXPECT_EQ(textOf(d, "ITINERARIO"), u"ROTA NORTE"_s);
    EXPECT_TRUE(boxes.empty());
}

TEST(TdmProntaEntregaParametros, TheFirstMissingRowEndsTheRow)
{
    struct Case {
        const char *what;
        QString update; // applied to the company's parameter row
        QStringList filled;
    };
    // Listed in the order in which the look-ups fill them, so that a prefix taken with mid(0, n)
    // describes a row that ended early: mid(0, 4) stops just before the return supplier's name. A
    // code of zero or null is skipped without ending the row, whereas a code that finds nothing
    // ends it.
    const QStringList all{u"FILIAL_CD"_s,
                          u"CLIENTE_EMB_DESCRICAO"_s,
                          u"FORNECEDOR_EMB_DESCRICAO"_s,
                          u"CLIENTE_RET_DESCRICAO"_s,
                          u"FORNECEDOR_RET_DESCRICAO"_s,
                          u"COD_ITI"_s,
                          u"ITINERARIO"_s};
    // clang-format off
    const QList<Case> cases{
        {"CD branch not found: no names at all", u"COD_DIV_CD = 99"_s, {}},
        {"no CD branch: the names still come", u"COD_DIV_CD = 0"_s, all.mid(1)},
        {"loading customer not found", u"CLIENTE_EMB = 999"_s, {u"FILIAL_CD"_s}},
        {"return supplier not found", u"FORNECEDOR_RET = 999"_s, all.mid(0, 4)},
        {"no return codes: the itinerary still comes",
         u"CLIENTE_RET = NULL, FORNECEDOR_RET = 0"_s,
         {u"FILIAL_CD"_s, u"CLIENTE_EMB_DESCRICAO"_s, u"FORNECEDOR_EMB_DESCRICAO"_s,
          u"COD_ITI"_s, u"ITINERARIO"_s}},
        {"the customer's itinerary is another company's", u"CLIENTE_EMB = 102"_s, all.mid(0, 5)},
    };
    // clang-format on
    VanDb v;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes the one parameter row inside its own transaction, and the rollback
        // below restores it for the next case.
        db::Transaction tx(v.db());
        v.db().exec(u"UPDATE PE_PARAMETROS SET "_s + c.update + u" WHERE COD_EMP = 1"_s);
        ScriptedMessages boxes;
        db::Dataset &d = v.dm->adodtsPEParametros;
        d.Close();
        d.Open();
        // Walks the full list so that both sides are checked: the expected columns are filled and
        // the remaining ones are null.
        for (const QString &field : all)
            EXPECT_EQ(!d.FieldByName(field).IsNull(), c.filled.contains(field))
                << field.toStdString();
        // A row that is not found is no error: the columns stay empty without a message.
        EXPECT_TRUE(boxes.empty());
        d.Close();
        tx.rollback();
    }
}

// --- Loads.

TEST(TdmProntaEntregaCarregamento, ShowsTheVanOfTheBranchAndTheSituation)
{
    VanDb v;
    // Load 51 is on the branch whose van has no default driver, 52 on the branch without a van,
    // and 53 and 54 have branch 0, with an unknown and a known status letter.
    v.db().exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, STATUS) VALUES"
                " (51, 1, 6, 'A'), (52, 1, 7, 'F'), (53, 1, 0, 'X'), (54, 1, 0, 'P')"_s);
    ScriptedMessages boxes;
    db::Dataset &d = v.dm->adodtsCarregamento;
    d.setSql(u"SELECT * FROM PE_CARREGAMENTO WHERE COD_EMP = 1 ORDER BY ID_CARREGTO"_s);
    d.Open();
    // Load 50 from the fixture and the four inserted above.
    ASSERT_EQ(d.RecordCount(), 5);

    ASSERT_TRUE(d.Locate(u"ID_CARREGTO"_s, 50));
    // The branch code is padded to three digits here, while vehicle and carrier codes are shown as
    // they are.
    EXPECT_EQ(textOf(d, "FILIAL_DESC"), u"005 - PE ROTA NORTE"_s);
    EXPECT_EQ(value(d, "COD_VEI").toInt(), 3);
    EXPECT_EQ(textOf(d, "VEICULO"), u"3 - FIORINO"_s);
    EXPECT_EQ(value(d, "TRANSPORTADORA").toInt(), 4);
    EXPECT_EQ(textOf(d, "TRANSPORTADORA_DESC"), u"4 - TRANSPORTES SILVA"_s);
    EXPECT_EQ(value(d, "COD_MOTORISTA").toInt(), 9);
    EXPECT_EQ(textOf(d, "MOTORISTA_NOME"), u"JOSE DA SILVA"_s);
    EXPECT_EQ(textOf(d, "STATUS_DESC"), u"Em trânsito"_s);

    // A van without a default driver: no driver, the rest as usual.
    ASSERT_TRUE(d.Locate(u"ID_CARREGTO"_s, 51));
    // Branch 6 leads to vehicle 2, so this row also shows that the van is looked up again for each
    // load and not carried over from load 50.
    EXPECT_EQ(textOf(d, "VEICULO"), u"2 - KOMBI"_s);
    EXPECT_TRUE(d.FieldByName(u"COD_MOTORISTA"_s).IsNull());
    EXPECT_TRUE(d.FieldByName(u"MOTORISTA_NOME"_s).IsNull());
    EXPECT_EQ(textOf(d, "STATUS_DESC"), u"Aberto"_s);

    // A branch without a van ends the row: not even the situation.
    ASSERT_TRUE(d.Locate(u"ID_CARREGTO"_s, 52));
    for (const char *field : {"FILIAL_DESC", "VEICULO", "TRANSPORTADORA", "STATUS_DESC"})
        EXPECT_TRUE(d.FieldByName(QString::fromUtf8(field)).IsNull()) << field;

    // No branch: only the situation, empty for an unknown letter.
    ASSERT_TRUE(d.Locate(u"ID_CARREGTO"_s, 53));
    EXPECT_TRUE(d.FieldByName(u"VEICULO"_s).IsNull());
    // Comparing with QString() accepts a null string as well as an empty one.
    EXPECT_EQ(textOf(d, "STATUS_DESC"), QString());
    ASSERT_TRUE(d.Locate(u"ID_CARREGTO"_s, 54));
    EXPECT_EQ(textOf(d, "STATUS_DESC"), u"Análise de produtos pendente"_s);
    EXPECT_TRUE(boxes.empty());
}

TEST(TdmProntaEntregaCarregamento, DescribesEachStatusLetter)
{
    // Blanks around the letter are ignored, but case is not: " F " is described as finalised,
    // while "a" gives an empty text.
    const QList<QPair<QString, QString>> cases{
        {u"A"_s, u"Aberto"_s},
        {u"E"_s, u"Aberto pelo encerramento"_s},
        {u"N"_s, u"NFe pendente - Embarque"_s},
        {u"T"_s, u"Em trânsito"_s},
        {u"R"_s, u"NFe pendente - Retorno"_s},
        {u"P"_s, u"Análise de produtos pendente"_s},
        {u"C"_s, u"Cancelado"_s},
        {u"F"_s, u"Finalizado"_s},
        {u" F "_s, u"Finalizado"_s},
        {u"X"_s, QString()},
        {u"a"_s, QString()},
        {QString(), QString()},
    };
    // Traced by index, since the letter itself may be empty or padded with blanks.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TdmProntaEntrega::DescricaoStatus(cases[i].first), cases[i].second);
    }
}

TEST(TdmProntaEntregaCarregamento, ANewLoadIsNumberedOnPost)
{
    VanDb v;
    db::Dataset &d = v.dm->adodtsCarregamento;
    d.Open();
    // Load 50 exists, so the dataset's own statement selects no load until a caller sets another
    // or supplies a key. New loads can still be appended to it.
    EXPECT_TRUE(d.IsEmpty());
    QList<int> numbers;
    for (int i = 0; i < 2; ++i) {
        d.Append();
        d.FieldByName(u"COD_EMP"_s).SetValue(1);
        d.FieldByName(u"COD_DIV_PE"_s).SetValue(5);
        d.FieldByName(u"STATUS"_s).SetValue(u"A"_s);
        d.Post();
        // The test never assigns ID_CARREGTO, so whatever is read here was given during Post.
        numbers << d.FieldByName(u"ID_CARREGTO"_s).AsInteger();
    }
    // Above the loads already there, one each.
    EXPECT_EQ(numbers, (QList<int>{51, 52}));
    // Counts in the table itself, to show that both loads were stored under these numbers and not
    // just held in the dataset.
    EXPECT_EQ(v.db()
                  .scalar(u"SELECT COUNT(*) FROM PE_CARREGAMENTO WHERE ID_CARREGTO IN"
                          " (51, 52) AND COD_DIV_PE = 5"_s)
                  .toInt(),
              2);
}

// --- Products.

TEST(TdmProntaEntregaProdutos, ALoadedRowShowsSoldRechargeAndCurrentQuantities)
{
    VanDb v;
    ScriptedMessages boxes;
    openProducts(*v.dm, 10, "E");
    db::Dataset &d = v.dm->adodtsProdProntaEntrega;
    EXPECT_EQ(textOf(d, "DESCRICAO"), u"ARROZ 5KG"_s);
    EXPECT_EQ(textOf(d, "COD_BARRAS"), u"7891000100103"_s);
    EXPECT_DOUBLE_EQ(value(d, "VR_VENDA").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(value(d, "VR_COMPRA").toDouble(), 18.25);
    EXPECT_EQ(textOf(d, "ORIG_MERC"), u"0"_s);
    // The loaded-out quantity belongs to return rows; on an 'E' row it would repeat the row's own
    // QTD.
    EXPECT_TRUE(d.FieldByName(u"QTD_CARREGTO"_s).IsNull());
    // 12 invoiced (order 300 by its invoice) + 8 by order number (301); the cancelled item,
    // the open order 302, the other delivery load's 304 and the other series' 305 do not count.
    EXPECT_DOUBLE_EQ(value(d, "QTD_VENDIDA").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(value(d, "QTD_RECARGA").toDouble(), 20.0); // 120 - 100
    EXPECT_DOUBLE_EQ(value(d, "QTD_ATUAL").toDouble(), 80.0);   // 100 - 20
    EXPECT_TRUE(boxes.empty());
}

TEST(TdmProntaEntregaProdutos, AReturnRowShowsTheQuantityLoadedOut)
{
    VanDb v;
    ScriptedMessages boxes;
    openProducts(*v.dm, 10, "R");
    db::Dataset &d = v.dm->adodtsProdProntaEntrega;
    // Taken from the 'E' row of the same product, not from this row's QTD of 30.
    EXPECT_DOUBLE_EQ(value(d, "QTD_CARREGTO").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(value(d, "QTD_VENDIDA").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(value(d, "QTD_RECARGA").toDouble(), 30.0);
    // The same formula as for a loaded row, with no earlier quantity: 0 - 20 sold. A negative
    // result is shown as it is, not cut to zero.
    EXPECT_DOUBLE_EQ(value(d, "QTD_ATUAL").toDouble(), -20.0);

    // No 'E' row for the product: its description, but none of the quantities.
    ASSERT_TRUE(d.Locate(u"COD_PROD;TIPO_ER"_s, {11, u"R"_s}));
    EXPECT_EQ(textOf(d, "DESCRICAO"), u"FEIJAO 1KG"_s);
    for (const char *field : {"QTD_CARREGTO", "QTD_VENDIDA", "QTD_RECARGA", "QTD_ATUAL"})
        EXPECT_TRUE(d.FieldByName(QString::fromUtf8(field)).IsNull()) << field;
    // The missing 'E' row is an ordinary case and raises no message.
    EXPECT_TRUE(boxes.empty());
}

TEST(TdmProntaEntregaProdutos, CostPerBranchTakesTheDistributionCentreRow)
{
    struct Case {
        const char *what;
        int product;
        double purchase;
    };
    // The three ways to a cost: branch 1's row has a price, has a row with a null price, or has no
    // row at all. The last two fall back to VR_COMPRA of the product.
    const QList<Case> cases{
        {"the branch's purchase price", 10, 17.5},
        {"a branch row without price: the product's", 12, 5.1},
        {"no row of the distribution centre's branch: the product's", 11, 6.4},
    };
    VanDb v;
    // Without cost per branch, the product's; the flag is read again when the rows open again.
    openProducts(*v.dm, 10, "E");
    EXPECT_DOUBLE_EQ(value(v.dm->adodtsProdProntaEntrega, "VR_COMPRA").toDouble(), 18.25);
    v.db().exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    // Products 11 and 12 need 'E' rows, both to be located below and to have quantities, which
    // stay null without one.
    v.db().exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, QTD,"
                " QTD_CARREG_ANT) VALUES (50, 11, 'E', 10, 10), (50, 12, 'E', 6, 6)"_s);
    ScriptedMessages boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openProducts(*v.dm, c.product, "E");
        db::Dataset &d = v.dm->adodtsProdProntaEntrega;
        EXPECT_FALSE(d.FieldByName(u"DESCRICAO"_s).IsNull());
        EXPECT_DOUBLE_EQ(value(d, "VR_COMPRA").toDouble(), c.purchase);
        // QTD_ATUAL is checked to show that the row was worked out to its end after the cost was
        // found.
        EXPECT_FALSE(d.FieldByName(u"QTD_ATUAL"_s).IsNull());
    }
    EXPECT_TRUE(boxes.empty());
}

// A product row's reads reach the distribution centre's branch row and the load's sold items by
// their keys: a database never analysed must not read the company's products, branch rows,
// delivery-load documents, orders or a product's items to find the load's few.
TEST(TdmProntaEntregaProdutos, TheRowsReadsGoByTheirKeysOnADatabaseNeverAnalysed)
{
    VanDb v;
    // Adds products 100001 to 103000. With the fixture's handful of rows a full read would cost as
    // little as a key access and prove nothing.
    v.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA)"
                " SELECT 1, 100000 + X, 'PRODUTO ' || X, 'UN', 1 FROM N"_s);
    // Gives the new products a row in the distribution centre's branch, so that the table read for
    // the cost is large as well.
    v.db().exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
                " SELECT COD_EMP, 1, COD_PROD, 2 FROM CE_PRODUTOS WHERE COD_PROD > 100000"_s);
    // Other delivery loads' documents and orders with items of the product.
    v.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
                " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, COD_FIL_NF, NF,"
                " SERIE) SELECT 1, 10000 + X, 5, 'F', 5, 20000 + X, '1' FROM N"_s);
    v.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT 1, COD_PED, 1, '10', 1, 'N' FROM PV_PEDIDO WHERE COD_PED > 10000"_s);
    // Spreads the 3000 orders over delivery loads 5000 to 5299, ten on each; order 10001, for
    // example, goes to 5101. None is on load 900, so the quantity sold must remain 20.
    v.db().exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) SELECT 1, 5000 + COD_PED % 300, COD_PED, 'PD', '', 5 FROM PV_PEDIDO"
                " WHERE COD_PED > 10000"_s);
    // Without this flag the branch rows would not be needed for the cost, and one of the two reads
    // examined below would be missing.
    v.db().exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    db::StatementRecorder recorder;
    // Recording covers the opening of the rows alone, after all the seeding. The recorder is local
    // and is destroyed before the database, so it is detached again as soon as the rows are open.
    v.db().setStatementRecorder(&recorder);
    openProducts(*v.dm, 10, "E");
    v.db().setStatementRecorder(nullptr);
    // Confirms that the recorded reads gave the right answer despite the 3000 extra orders with
    // items of the same product.
    EXPECT_DOUBLE_EQ(value(v.dm->adodtsProdProntaEntrega, "QTD_VENDIDA").toDouble(), 20);
    std::vector<db::RecordedStatement> reads;
    for (const db::RecordedStatement &st : recorder.statements())
        if (st.sql.contains(u"CE_PRODUTOS_FILIAL"_s) || st.sql.contains(u"LG_ROMANEIO_ITENS"_s))
            reads.push_back(st);
    // One statement for the branch row and one for the sold items. A changed count stops the test
    // here, before the plans are examined, so an empty list cannot pass for a good result.
    ASSERT_EQ(reads.size(), 2u);
    // CE_PRODUTOS_FILIAL is added to the usual list of large tables so that a scan of it is
    // reported too. Each scan found becomes a failure showing the plan line and its statement.
    for (const auto &scan : tarvo::testing::ScansWhenFresh(
             v.db(), reads, tarvo::testing::LargeTables() + QStringList{u"CE_PRODUTOS_FILIAL"_s}))
        ADD_FAILURE() << scan.planLine.toStdString() << "\n  " << scan.sql.toStdString();
}

// --- Documents and invoices.

TEST(TdmProntaEntregaDocumentos, NamesTheOrderAndEntryBranches)
{
    VanDb v;
    // The second document has order branch 99, which does not exist, but a valid entry branch 1.
    // This tells a row that ended early from one whose name was simply not found.
    v.db().exec(u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, TIPO_ER, COD_PED,"
                " COD_DIV_PED, COD_LANC_MOVIM, COD_DIV_LANC_MOVIM) VALUES"
                " (1, 50, 'E', 300, 1, 40, 5), (1, 50, 'R', 310, 99, 41, 1)"_s);
    // Entry number 700 exists in branches 1 and 5, so the invoice has to be found by branch and
    // number together; reading 9999 would mean that the branch was ignored.
    v.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO)"
                " VALUES (1, 1, 700, 5001, '1', '35191234567890123456789012345678901234567890'),"
                " (1, 5, 700, 9999, '9', NULL)"_s);
    // Entry 701 has no row in NF_LANC, which leaves the invoice columns null without a message.
    v.db().exec(u"INSERT INTO PE_CARREGTO_NFE (COD_EMP, ID_CARREGTO, COD_DIV, COD_LANC, TIPO_ER)"
                " VALUES (1, 50, 1, 700, 'E'), (1, 50, 1, 701, 'R')"_s);
    ScriptedMessages boxes;

    db::Dataset &docs = v.dm->adodtsDoctosCarregamento;
    docs.setSql(u"SELECT * FROM PE_CARREGTO_DOCTOS WHERE ID_CARREGTO = 50 ORDER BY TIPO_ER"_s);
    docs.Open();
    ASSERT_TRUE(docs.Locate(u"TIPO_ER"_s, u"E"_s));
    EXPECT_EQ(textOf(docs, "FILIAL_PED_DESC"), u"CD CENTRAL"_s);
    EXPECT_EQ(textOf(docs, "FILIAL_LANC_DESC"), u"PE ROTA NORTE"_s);
    // The order's branch is unknown: the row ends there.
    ASSERT_TRUE(docs.Locate(u"TIPO_ER"_s, u"R"_s));
    EXPECT_TRUE(docs.FieldByName(u"FILIAL_PED_DESC"_s).IsNull());
    EXPECT_TRUE(docs.FieldByName(u"FILIAL_LANC_DESC"_s).IsNull());

    db::Dataset &nfe = v.dm->adodtsCarregtoNFe;
    nfe.setSql(u"SELECT * FROM PE_CARREGTO_NFE WHERE ID_CARREGTO = 50 ORDER BY COD_LANC"_s);
    nfe.Open();
    ASSERT_TRUE(nfe.Locate(u"COD_LANC"_s, 700));
    EXPECT_EQ(value(nfe, "NF").toInt(), 5001);
    EXPECT_EQ(textOf(nfe, "SERIE"), u"1"_s);
    EXPECT_EQ(textOf(nfe, "CHAVE_NFE"), u"35191234567890123456789012345678901234567890"_s);
    ASSERT_TRUE(nfe.Locate(u"COD_LANC"_s, 701));
    EXPECT_TRUE(nfe.FieldByName(u"NF"_s).IsNull());
    EXPECT_TRUE(boxes.empty());
}

// --- Failing look-ups.

TEST(TdmProntaEntrega, AFailingLookupShowsItsMessageOnceAndEndsTheRow)
{
    // Dropping the named table makes the look-up fail with a database error. The lists then say
    // which columns were filled before the failure and which must stay null.
    struct Case {
        const char *what;
        QString dropped;
        QString message;
        std::function<db::Dataset &(TdmProntaEntrega &)> open;
        QStringList filled;
        QStringList empty;
    };
    // Shared by the first two cases. The supplier case fails at the loading supplier, so the
    // return customer after it stays empty although its own table is intact.
    const auto parameters = [](TdmProntaEntrega &dm) -> db::Dataset & {
        dm.adodtsPEParametros.Open();
        return dm.adodtsPEParametros;
    };
    // clang-format off
    const QList<Case> cases{
        {"itinerary", u"LG_ITINERARIO"_s,
         u"ERRO ao pesquisar itinerário padrão!\rMsg.Original: "_s, parameters,
         {u"FILIAL_CD"_s, u"FORNECEDOR_RET_DESCRICAO"_s}, {u"COD_ITI"_s, u"ITINERARIO"_s}},
        {"supplier", u"TFORNECEDOR"_s,
         u"Erro ao pesquisar nome do fornecedor! Msg.Original: "_s, parameters,
         {u"CLIENTE_EMB_DESCRICAO"_s},
         {u"FORNECEDOR_EMB_DESCRICAO"_s, u"CLIENTE_RET_DESCRICAO"_s, u"ITINERARIO"_s}},
        {"van of the branch", u"NF_TRANSP"_s,
         u"ERRO ao obter descrição do veículo e transportadora da filial da Pronta "
         "Entrega!\rMsg.Original: "_s,
         [](TdmProntaEntrega &dm) -> db::Dataset & {
             // The fixture has one load, so the failing look-up meets one row and can show one
             // message.
             dm.adodtsCarregamento.setSql(u"SELECT * FROM PE_CARREGAMENTO"_s);
             dm.adodtsCarregamento.Open();
             return dm.adodtsCarregamento;
         },
         {}, {u"VEICULO"_s, u"STATUS_DESC"_s}},
        {"invoice", u"NF_LANC"_s, u"ERRO ao pesquisar número da NFe!\rMsg.Original: "_s,
         [](TdmProntaEntrega &dm) -> db::Dataset & {
             // Runs inside the case's transaction, so the inserted row goes with the rollback.
             dm.Connection().exec(u"INSERT INTO PE_CARREGTO_NFE (COD_EMP, ID_CARREGTO,"
                                  " COD_DIV, COD_LANC) VALUES (1, 50, 1, 700)"_s);
             dm.adodtsCarregtoNFe.setSql(u"SELECT * FROM PE_CARREGTO_NFE"_s);
             dm.adodtsCarregtoNFe.Open();
             return dm.adodtsCarregtoNFe;
         },
         {}, {u"NF"_s, u"CHAVE_NFE"_s}},
    };
    // clang-format on
    // DDL is transactional on both engines: each case drops its table inside a transaction
    // that is rolled back afterwards.
    VanDb v;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction tx(v.db());
        // Views over the table (the exit book's over NF_LANC) go with it until the rollback.
        v.db().exec(u"DROP TABLE "_s + c.dropped +
                    (v.db().engine() == db::Engine::Postgres ? u" CASCADE"_s : QString()));
        // New for each case, so the count starts from zero.
        ScriptedMessages boxes;
        db::Dataset &d = c.open(*v.dm);
        ASSERT_EQ(boxes.count(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        EXPECT_TRUE(boxes.last().text.startsWith(c.message)) << boxes.last().text.toStdString();
        // The database's own error text must follow the fixed wording, so the message is longer
        // than its prefix.
        EXPECT_GT(boxes.last().text.size(), c.message.size());
        for (const QString &field : c.filled)
            EXPECT_FALSE(d.FieldByName(field).IsNull()) << field.toStdString();
        for (const QString &field : c.empty)
            EXPECT_TRUE(d.FieldByName(field).IsNull()) << field.toStdString();
        // Counted again after reading the fields: access to a column must not repeat the failed
        // look-up and its message.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(d.Active());
        // Closed before the rollback because the module and its datasets are shared by the cases,
        // and the next one has to read its rows afresh.
        d.Close();
        tx.rollback();
    }
}

TEST(TdmProntaEntrega, AFailingLookupLeavesTheCallersTransactionUsable)
{
    VanDb v;
    // Dropped outside a transaction, so the table stays missing for both halves of the test.
    v.db().exec(u"DROP TABLE LG_ITINERARIO"_s);
    ScriptedMessages boxes;
    // Outside a transaction…
    v.dm->adodtsPEParametros.Open();
    EXPECT_EQ(boxes.count(), 1);
    // The branch name was found before the failing itinerary and is kept.
    EXPECT_EQ(textOf(v.dm->adodtsPEParametros, "FILIAL_CD"), u"CD CENTRAL"_s);
    v.dm->adodtsPEParametros.Close();
    boxes.clear();
    // … and inside one, which goes on.
    db::Transaction tx(v.db());
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = 50"_s);
    v.dm->adodtsPEParametros.Open();
    EXPECT_EQ(boxes.count(), 1);
    // The statement that matters: after an error PostgreSQL refuses further statements in a
    // transaction until it returns to a savepoint, so this update succeeds only if the failed
    // look-up was contained. It also sets the status back from 'N', so the final 'T' includes this
    // write.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s);
    tx.commit();
    EXPECT_EQ(
        v.db().scalar(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s).toString(),
        u"T"_s);
}

// --- The module at start.

TEST(TdmProntaEntrega, IsKeptByItsOwnerWithTheLoadDatasetsOpenAndEmpty)
{
    VanDb v;
    // Declared after the database, so the owner goes first, together with what it keeps.
    QObject owner;
    EXPECT_EQ(dmProntaEntrega(owner), nullptr);
    // A second module beside the one VanDb built; the fixture's own is not registered with this
    // owner, which is why the search above returns null.
    TdmProntaEntrega &dm = CriaDmProntaEntrega(v.db(), owner);
    EXPECT_EQ(dmProntaEntrega(owner), &dm);
    for (db::Dataset *d :
         {&dm.adodtsCarregamento, &dm.adodtsProdProntaEntrega, &dm.adodtsDoctosCarregamento,
          &dm.adodtsCarregtoNFe, &dm.adodtsRomaneio, &dm.adodtsDoctosRecarga}) {
        SCOPED_TRACE(d->name().toStdString());
        EXPECT_TRUE(d->Active());
        // Load 50 and its product rows exist, so empty here means that the datasets open without a
        // load selected.
        EXPECT_TRUE(d->IsEmpty());
    }
    // The parameters are left closed at creation and are read when a caller opens them.
    EXPECT_FALSE(dm.adodtsPEParametros.Active());
    EXPECT_EQ(dm.Datasets().size(), 10);

    // The van branches: the company's branches that have a van.
    db::Dataset &d = dm.adodtslckFilialProntaEntrega;
    d.Open();
    QStringList names;
    for (d.First(); !d.Eof(); d.Next())
        names << textOf(d, "FILIAL");
    // Branch 7 is left out for having no van, and company 2's branch 5 although it has one. This
    // list joins code and name with a bare hyphen, unlike FILIAL_DESC of the loads.
    EXPECT_EQ(names, (QStringList{u"005-PE ROTA NORTE"_s, u"006-PE ROTA SUL"_s}));
}
