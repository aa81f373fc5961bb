// The Store WMS lists under the statement-plan guard: over a company of many orders, items,
// products and entries, the outbound and inbound lists and the inbound confirmation's
// processing read no big table whole, before and after the database's statistics are gathered.

#include "logistics/regras/integracao_store_wms.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "logistics/regras/retorno_store_wms.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPedidos = 3000;

// 3,000 orders with an item each, one in a hundred in batch 5; 3,000 products; 1,000 entries,
// ten of them waiting for the warehouse.
class PlanosStoreWMS : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    const QStringList grandes{u"PV_PEDIDO"_s, u"PV_PED_ITEM"_s, u"CE_PRODUTOS"_s,
                              u"TCLIENTES"_s, u"CE_MOVIM_NPROC"_s, u"CE_MOVIM_ITEM_NPROC"_s};

    PlanosStoreWMS()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO, GERADO_STORE)"
                " VALUES (1, 5, '0', 'N')"_s);
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) SELECT 1, I,"
                    " 'CLIENTE' FROM N"_s,
                {300});
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_BRUTO)"
                    " SELECT 1, I, 'PRODUTO', 1 FROM N"_s,
                {kPedidos});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                    " COD_LOTE, SEQ_ENTREGA) SELECT 1, I, 1, 1 + I % 300, 'F',"
                    " CASE WHEN I % 100 = 1 THEN 5 END, I FROM N"_s,
                {kPedidos});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(COD_PED AS VARCHAR(25)), 2, 'N'"
                " FROM PV_PEDIDO"_s);
        db.exec(n + u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV, COD_FORN, DOC,"
                    " INTEGRA_STORE, INTEGRADO_STORE) SELECT 1, I, 1, 1, I, 'S',"
                    " CASE WHEN I % 100 = 0 THEN 'N' ELSE 'S' END FROM N"_s,
                {1000});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO, QTD)"
                " SELECT COD_EMP, LANC, 1, CAST(LANC AS VARCHAR(25)), 1 FROM CE_MOVIM_NPROC"_s);
    }
    ~PlanosStoreWMS() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> listas()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet lotes = PesquisaLotesStore(db, 1, 1, {});
        const db::RowSet pedidos = PesquisaPedidosLoteStore(db, 1, 1, 5);
        const db::RowSet itens = PesquisaItensPedidoStore(db, 1, 1);
        const db::RowSet produtosSaida = PesquisaProdutosStore(db, 1, 1, 2);
        const db::RowSet notas = PesquisaNotasEntradaStore(db, 1, 1);
        const db::RowSet produtosEntrada = PesquisaProdutosStore(db, 1, 1, 1);
        const db::RowSet itensEntrada = PesquisaItensEntradaStore(db, 1, 100, u"CE_MOVIM_NPROC"_s);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(lotes.size(), 1);
        EXPECT_EQ(pedidos.size(), kPedidos / 100);
        EXPECT_EQ(itens.size(), 1);
        EXPECT_EQ(produtosSaida.size(), kPedidos / 100);
        EXPECT_EQ(notas.size(), 10);
        EXPECT_EQ(produtosEntrada.size(), 10);
        EXPECT_EQ(itensEntrada.size(), 1);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 7u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, grandes));
    }
};

} // namespace

TEST_F(PlanosStoreWMS, TheListsReadByKeyWithAndWithoutStatistics)
{
    esperaSemVarredura(listas());
    db::updateStatistics(db);
    esperaSemVarredura(listas());
}

// The inbound confirmation's processing over a file of 150 documents, among 3,000 headers of
// earlier files: its entries, their items and the warehouse's items are read in keyed slices,
// never one statement per document, and no big table is read whole.
TEST_F(PlanosStoreWMS, TheInboundProcessingReadsTheFilesDocumentsInKeyedSlices)
{
    constexpr int kCabecalhos = 150;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    // Earlier files: integration 1, one header and item each.
    db.exec(n + u"INSERT INTO LG_PARCEIROS_STORE_A01_ENTRADA (ID_RELACAO, ID_INTEGRACAO, COD_EMP,"
                " CODIGOEMPRESA, NUMERODOCUMENTO, INTEGRADO) SELECT I, 1, 1, 1, I, 'S' FROM N"_s,
            {3000});
    // This file, integration 9: the ten entries waiting (documents 100, 200, ... 1000) and 140
    // documents the ERP does not have.
    db.exec(n + u"INSERT INTO LG_PARCEIROS_STORE_A01_ENTRADA (ID_RELACAO, ID_INTEGRACAO, COD_EMP,"
                " CODIGOEMPRESA, NUMERODOCUMENTO, INTEGRADO) SELECT 3000 + I, 9, 1, 1,"
                " CASE WHEN I <= 10 THEN I * 100 ELSE 5000 + I END, 'N' FROM N"_s,
            {kCabecalhos});
    db.exec(u"INSERT INTO LG_PARCEIROS_STORE_A02_ENTRADA (ID_ITEM, ID_RELACAO, COD_EMP,"
            " CODIGOPRODUTO, QUANTIDADE) SELECT ID_RELACAO, ID_RELACAO, 1,"
            " CAST(NUMERODOCUMENTO AS VARCHAR(25)), 1 FROM LG_PARCEIROS_STORE_A01_ENTRADA"_s);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet dados = PRC_ERP_PROCESSA_DADOS_ENTRADA_STORE(db, 9);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(dados.size(), kCabecalhos);
    int conferidos = 0;
    for (qsizetype i = 0; i < dados.size(); ++i)
        conferidos += dados.value(i, u"TIPO"_s).toString() == u"CONFERIDO"_s;
    EXPECT_EQ(conferidos, 10);
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE INTEGRADO_STORE = 'N'"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A01_ENTRADA"
                        " WHERE INTEGRADO = 'N'"_s)
                  .toInt(),
              0);

    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), kCabecalhos / 10))
        ADD_FAILURE() << "runs " << c.runs << " times for " << kCabecalhos << " documents\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    QStringList tabelas = grandes;
    tabelas << u"LG_PARCEIROS_STORE_A01_ENTRADA"_s << u"LG_PARCEIROS_STORE_A02_ENTRADA"_s;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "without statistics" : "with statistics");
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(db, gravador.statements(), tabelas));
        db::updateStatistics(db);
    }
}
