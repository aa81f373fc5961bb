// Products by customer per load: the customers of one product on a load (through its orders
// and its invoices, of the company only), the load and product look-ups and the page dump.

#include "logistics/regras/produtos_clientes_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Load 70 of company 1 (itinerary CENTRO) carries order 10 (customer 8: product 123 twice and
// product 5) and invoice 500/1 (customer 9: product 123). Company 2 has load 80.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD) VALUES (1, 70, 1), (2, 80, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 123, 'ARROZ 5KG', 'FD'), (1, 5, 'FEIJAO', 'UN'), (2, 7, 'OUTRO', 'UN')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 9, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, BAIRRO, CIDADE, TELEFONES)"
                " VALUES (1, 8, 'MERCADO CENTRAL', 'CENTRO', 9, '19 3333-0000'),"
                " (1, 9, 'PADARIA SOL', 'TAQUARAL', 9, '19 3444-1111')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI) VALUES (1, 10, 1, 8)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_TOTAL)"
                " VALUES (1, 10, 1, '123', 'FD', 2, 50.5), (1, 10, 2, '123', 'FD', 1.5, 30),"
                " (1, 10, 3, '5', 'UN', 9, 9)"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
                " (1, 1, 40, 500, '1', 9)"_s);
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD, VR_TOTAL)"
                " VALUES (1, 1, 40, 1, '123', 4, 101)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 70, 10, 'PD', '', 1), (1, 70, 500, 'NF', '1', 1)"_s);
    }
};

} // namespace

TEST(ProdutosClientesRomaneio, TheCustomersOfTheProductOnTheLoad)
{
    Fixture f;
    const db::RowSet rows = ConsultaProdutosClientesPorRomaneio(f.db, 1, 70, u"123"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"COD_CLI"_s).toInt(), 8);
    EXPECT_EQ(rows.value(0, u"TIPO_DOCTO"_s).toString(), u"PD"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD"_s).toDouble(), 3.5) << "the order's items together";
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOTAL"_s).toDouble(), 80.5);
    EXPECT_EQ(rows.value(0, u"DESCRICAO_1"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(rows.value(1, u"COD_PED"_s).toInt(), 500);
    EXPECT_EQ(rows.value(1, u"UNID"_s).toString(), u"FD"_s) << "the product's unit";
    EXPECT_TRUE(ConsultaProdutosClientesPorRomaneio(f.db, 1, 70, u"7"_s).isEmpty());
    EXPECT_TRUE(ConsultaProdutosClientesPorRomaneio(f.db, 2, 70, u"123"_s).isEmpty());
}

TEST(ProdutosClientesRomaneio, LoadsAndProductsAreTheCompanys)
{
    Fixture f;
    EXPECT_EQ(ItinerarioDaCarga(f.db, 1, 70), std::optional<QString>(u"CENTRO"_s));
    EXPECT_FALSE(ItinerarioDaCarga(f.db, 1, 80).has_value()) << "another company's load";
    EXPECT_EQ(DescricaoDoProduto(f.db, 1, u"123"_s), std::optional<QString>(u"ARROZ 5KG"_s));
    EXPECT_FALSE(DescricaoDoProduto(f.db, 1, u"7"_s).has_value());
    EXPECT_FALSE(DescricaoDoProduto(f.db, 1, u"12A"_s).has_value());
}

TEST(ProdutosClientesRomaneio, TheReportsPages)
{
    Fixture f;
    CabecalhoProdutosClientes c;
    c.empresa = u"DISTRIBUIDORA MODELO LTDA"_s;
    c.produto = u"123-ARROZ 5KG"_s;
    c.romId = 70;
    c.emissao = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioProdutosClientesPorRomaneio(
            ConsultaProdutosClientesPorRomaneio(f.db, 1, 70, u"123"_s), c)),
        QStringLiteral(TARVO_TEST_DATA "/produtos_clientes_romaneio.txt"));
}
