#include "pricing/precificacao.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// A new company: 400 products and 15 entries of 20 waiting items each, the tables a few pages
// and never analysed. The waiting list, planned also as the plan PostgreSQL keeps for a
// prepared statement after its fifth run, reads the entries' items once, not again for each
// entry.
namespace {

// 400 products, 15 entries of 20 waiting items each (item I names product I), entry 3 the
// newest; one supplier and one pricing CFOP.
void fillSmallCompany(db::Database &db, const QString &costByBranch = u"N"_s)
{
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL) VALUES (0, ?)"_s,
            {costByBranch});
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, HAB_PRECIFICACAO,"
            " ESTORNO) VALUES (1, 1, '1102', 'COMPRA', 'S', 'N')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 1, 'FORNECEDOR')"_s);
    const QString numeros = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
                            " WHERE I < %1) "_s;
    db.exec(numeros.arg(400) +
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_COMPRA,"
            " VR_VENDA, ESTOQUE) SELECT 1, I, CAST(I AS VARCHAR(10)), 'PRODUTO ' || I, 'UN', 7,"
            " 10, 100 FROM N"_s);
    db.exec(numeros.arg(15) + u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN,"
                              " CFOP, TIPO) SELECT 1, I, ?, 1, 1, '1102', '1' FROM N"_s,
            {QDateTime(QDate(2026, 1, 1), QTime())});
    db.exec(numeros.arg(300) +
            u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
            " VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS, COD_FIL_EST_FISICO) SELECT 1,"
            " (I - 1) / 20 + 1, (I - 1) % 20 + 1, CAST(I AS VARCHAR(10)), 10, 'A', 5, 50, 55,"
            " 6, 1 FROM N"_s);

    // Entry 3 is the newest; the others share a day.
    db.exec(u"UPDATE CE_MOVIM SET DATA = ? WHERE COD_EMP = 1 AND LANC = 3"_s,
            {QDateTime(QDate(2026, 1, 2), QTime())});
}

} // namespace

TEST(PrecificacaoPlanos, TheWaitingListOfASmallCompanyReadsEachEntrysItemsByTheirKeys)
{
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    fillSmallCompany(db);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    db::Dataset itens(&db, db::Dataset::Kind::Client);
    pricing::AbreItensPrecificacao(db, itens, 1, pricing::LeParametrosPrecificacao(db));
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(itens.RecordCount(), 300);
    // The newest entry first, then by the entry's code descending, each entry's items in order.
    const std::pair<int, int> ordem[] = {{0, 301}, {19, 320}, {20, 1501}, {299, 120}};
    for (const auto &[linha, lancItem] : ordem) {
        itens.First();
        for (int n = 0; n < linha; ++n)
            itens.Next();
        EXPECT_EQ(itens.FieldByName(u"LANC"_s).AsInteger() * 100 +
                      itens.FieldByName(u"ITEM"_s).AsInteger(),
                  lancItem)
            << "row " << linha;
    }
    ASSERT_TRUE(itens.Locate(u"COD_PROD"_s, 260));
    EXPECT_EQ(itens.FieldByName(u"LANC"_s).AsInteger(), 13);
    EXPECT_EQ(itens.FieldByName(u"FANTASIA"_s).AsString(), u"FORNECEDOR"_s);
    // SQLite reports any read bounded by the company alone, as the list's own read of the
    // company's waiting items is: there the entries are the table read for each item.
    const QStringList grandes = TestDatabase::onPostgres()
                                    ? QStringList{u"CE_MOVIM_ITEM"_s, u"CE_MOVIM"_s}
                                    : QStringList{u"CE_MOVIM"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), grandes),
        "per row when fresh");
}

// The same company, the list opened with the cost by branch and then with the tables analysed,
// as a working database stands: the products and the branches' costs and stock are read a
// slice of keys at a time, not one statement per product, and the entries' reads stay by their
// keys under statistics too.
TEST(PrecificacaoPlanos, TheWaitingListReadsItsProductsBySlicesOfKeysAnalysedOrNot)
{
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    fillSmallCompany(db, u"S"_s);
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400) "
            "INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) SELECT 1, 1,"
            " I, 6 FROM N WHERE I <> 7"_s);
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400) "
            "INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT 1, 1, I,"
            " 40 FROM N"_s);
    // SQLite reports the list's own read of the company's waiting items, as above.
    QStringList grandes{u"CE_MOVIM"_s, u"CE_PRODUTOS"_s, u"CE_ESTOQUEFILIAL"_s};
    const QStringList porChave = grandes;
    if (TestDatabase::onPostgres())
        grandes << u"CE_MOVIM_ITEM"_s;
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado && TestDatabase::onPostgres())
            db.exec(u"ANALYZE"_s);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        db::Dataset itens(&db, db::Dataset::Kind::Client);
        pricing::AbreItensPrecificacao(db, itens, 1, pricing::LeParametrosPrecificacao(db));
        db.setStatementRecorder(nullptr);
        // Product 7 has no cost of the branch: its item is left out, as before.
        ASSERT_EQ(itens.RecordCount(), 299);
        ASSERT_TRUE(itens.Locate(u"COD_PROD"_s, 260));
        EXPECT_EQ(itens.FieldByName(u"ATUAL"_s).AsFloat(), 30);
        EXPECT_EQ(itens.FieldByName(u"DESCRICAO"_s).AsString(), u"PRODUTO 260"_s);
        EXPECT_EQ(itens.FieldByName(u"CFOP"_s).AsString(), u"COMPRA"_s);
        EXPECT_EQ(itens.FieldByName(u"FANTASIA"_s).AsString(), u"FORNECEDOR"_s);
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), 20))
            ADD_FAILURE() << "run " << st.runs << " times: "
                          << tarvo::testing::OneLine(st.sql).toStdString();
        const auto scans =
            analisado ? tarvo::testing::ScansOfBigTables(db, gravador.statements(), porChave)
                      : tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), grandes);
        tarvo::testing::ReportScans(scans, analisado ? "analysed" : "per row when fresh");
    }
}
