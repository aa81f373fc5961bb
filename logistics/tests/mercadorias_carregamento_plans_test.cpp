// The goods-for-loading routines under the statement-plan guard: a company of many orders, one
// in five in batch 5, read by the batch's key before and after statistics are gathered.

#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidosCarreg = 3000;

struct PlanosMercCarreg : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosMercCarreg()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO) VALUES (1, 5, '1')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_SET, PE_QTD,"
                    " FATOR) SELECT 1, I, 'PRODUTO', 1 + I % 2, 6, 2 FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE)"
                    " SELECT 1, I, 1 + I % 300, 'F', CASE WHEN I % 5 = 1 THEN 5 END FROM N"_s,
                {kPedidosCarreg});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
    }

    std::vector<db::RecordedStatement> consulta(const QString &setores = u"1, 2"_s,
                                                int ordenacao = 2)
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        FiltroMercCarreg f;
        f.lote = 5;
        f.setores = setores;
        f.ordenacao = ordenacao;
        const db::RowSet r = ConsultaMercadoriasCarregamento(db, 1, f);
        ConsultaVolumesCarregamento(db, 1, 5, u"T"_s, 1);
        db.setStatementRecorder(nullptr);
        EXPECT_FALSE(r.isEmpty());
        return gravador.statements();
    }

    // The band layouts' routines: by order, by customer, loose items, kits and conversions.
    std::vector<db::RecordedStatement> consultaFaixas()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_FALSE(ConsultaAnaliticoII(db, 1, 5, u"1, 2"_s, 0).isEmpty());
        EXPECT_FALSE(ConsultaAnaliticoIII(db, 1, 5, u"0"_s, 1).isEmpty());
        ConsultaAvulsos(db, 1, 5, u"0"_s);
        ConsultaMontagemKits(db, 1, 5, 2);
        EXPECT_FALSE(ConsultaConfConversao(db, 1, 5, u"0"_s, 2).isEmpty());
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    // The company's cities and customers, and one kit in each order.
    void clientesEKits(int clientes)
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(n + u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) SELECT 1, I, 'CIDADE'"
                    " FROM N"_s,
                {50});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CIDADE)"
                    " SELECT 1, I, 'CLIENTE', 1 + I % 50 FROM N"_s,
                {clientes});
        db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP, DESCRICAO_COMP)"
                " SELECT COD_EMP, COD_PED, 1, 1, 'KIT' FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
                " QTD_PROD) SELECT COD_EMP, COD_PED, 1, 1, 1 + COD_PED % 500, 1 FROM PV_PEDIDO"_s);
    }

    // The screen text that lists the batch's orders with their customers.
    std::vector<db::RecordedStatement> consultaTextos()
    {
        FiltroMercCarreg f;
        f.lote = 5;
        f.setores = u"1, 2"_s;
        f.ordenacao = 2;
        const db::RowSet linhas = ConsultaMercadoriasCarregamento(db, 1, f);
        OpcoesMercCarreg o;
        o.tipo = TipoMercCarreg::SinteticoIII;
        o.lote = 5;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const QStringList tela = TextoTelaMercadoriasCarregamento(db, 1, linhas, o);
        db.setStatementRecorder(nullptr);
        EXPECT_FALSE(tela.filter(u"CLIENTE"_s).isEmpty());
        return gravador.statements();
    }

    void semVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 3u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    }
};

} // namespace

TEST_F(PlanosMercCarreg, TheBatchsProductsAreReadByKeyWithAndWithoutStatistics)
{
    semVarredura(consulta());
    db::updateStatistics(db);
    semVarredura(consulta());
}

TEST_F(PlanosMercCarreg, TheBandLayoutsReadTheBatchByKeyWithAndWithoutStatistics)
{
    clientesEKits(300);
    semVarredura(consultaFaixas());
    db::updateStatistics(db);
    semVarredura(consultaFaixas());
}

// The company's 3,000 customers, each of the batch's orders naming its customer by its code
// never analysed, in the first run's plan and the reused one, and analysed: by the company alone
// every index led by it ties with the key, and the sellers' (one entry for the customers of no
// seller) is the shallowest, read whole for each order.
TEST_F(PlanosMercCarreg, TheBatchsOrdersNameTheirCustomersByTheirCode)
{
    clientesEKits(3000);
    // One of each statement that names the customers: the text reads the products by slices.
    std::vector<db::RecordedStatement> comandos;
    for (const auto &lidos : {consulta(), consultaFaixas(), consultaTextos()})
        for (const db::RecordedStatement &st : lidos)
            if (st.sql.contains(u"TCLIENTES"_s) &&
                std::none_of(comandos.begin(), comandos.end(),
                             [&](const db::RecordedStatement &o) { return o.sql == st.sql; }))
                comandos.push_back(st);
    ASSERT_GE(comandos.size(), 3u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, comandos, {u"TCLIENTES"_s}), "customers");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, {u"TCLIENTES"_s}),
                                "customers, analysed");
}

// Every stock sector ("0") leaves the products unfiltered: never analysed, the plan read the
// catalogue in its description's order and the company's orders and items again for each
// product (148 s on 3,000 orders). Both orders of the list, before and after statistics.
TEST_F(PlanosMercCarreg, EverySectorReadsTheBatchsItemsBeforeTheCatalogue)
{
    const QStringList grandes{u"PV_PEDIDO"_s, u"PV_PED_ITEM"_s, u"CE_PRODUTOS"_s};
    std::vector<db::RecordedStatement> comandos;
    for (int ordenacao : {1, 2})
        for (const db::RecordedStatement &st : consulta(u"0"_s, ordenacao))
            if (st.sql.contains(u"CE_PRODUTOS"_s))
                comandos.push_back(st);
    ASSERT_EQ(comandos.size(), 2u);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshFromAnyKey(db, comandos, grandes),
                                "every sector, never analysed");
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(db, comandos, grandes),
                                "every sector, never analysed, counted from the pages");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, grandes),
                                "every sector, analysed");
}

// The band layouts' routines and a product's box weights on a company never analysed, every
// sector and a list of them, in the first run's plan and the reused one: the batch's orders by
// the batch's index, their items, kits and boxes by the orders' keys, each product by its code;
// none of the company's orders, items or products read again for each row of another table.
TEST_F(PlanosMercCarreg, TheBandLayoutsAndTheBoxWeightsReadTheBatchByKeyNeverAnalysed)
{
    clientesEKits(300);
    db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, COD_PROD, NUM_CAIXA,"
            " PESO_CX) SELECT COD_EMP, COD_PED, 1, 1 + COD_PED % 500, 1, 3 FROM PV_PEDIDO"_s);
    std::vector<db::RecordedStatement> comandos = consultaFaixas();
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QList<double> caixas = ConsultaVolumesCarregamento(db, 1, 5, u"T"_s, 2);
    db.setStatementRecorder(nullptr);
    // Orders 1, 501, ..., 2501 hold product 2, all of them in batch 5.
    EXPECT_EQ(caixas.size(), kPedidosCarreg / 500);
    for (const db::RecordedStatement &st : gravador.statements())
        comandos.push_back(st);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, comandos), "never analysed");
}
