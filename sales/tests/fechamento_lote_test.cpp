// Closing a typing batch: the orders of its print, the reservations its refresh releases and
// the close.

#include "sales/fechamento_lote.h"
#include "sales/impressao_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "salesforce/salesforce_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Batch 7 (open) of itinerary 3 and vehicle 2 with five finalised orders typed out of delivery
// order: order 40 + n has delivery sequence 5 - n; order 49 is still open.
class FechamentoLote : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, pricing::registerPricingSchema,
                    receivables::registerReceivablesSchema, invoicing::registerInvoicingSchema,
                    salesforce::registerSalesforceSchema, logistics::registerLogisticsSchema,
                    registerSalesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    FechamentoLote()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, UF) VALUES"
                " (1, 900, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'SP')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 2, 'BAU 3/4')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
                " VALUES (1, 7, 3, 2, '0')"_s);
        for (int n = 0; n < 5; ++n)
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                    " COD_LOTE, SEQ_ENTREGA, GERAUTNF, TIPO_MOVTO) VALUES"
                    " (1, ?, 1, 900, 'F', 7, ?, '0', 10)"_s,
                    {40 + n, 5 - n});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, COD_LOTE,"
                " SEQ_ENTREGA) VALUES (1, 49, 1, 900, 'A', 7, 9)"_s);
    }
};

TEST_F(FechamentoLote, TheHeaderAndTheOrdersInDeliverySequence)
{
    const db::RowSet lote = ConsultaLote(db, 1, 7);
    ASSERT_EQ(lote.size(), 1);
    EXPECT_EQ(lote.value(0, u"ITNDES"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(lote.value(0, u"MODELO"_s).toString(), u"BAU 3/4"_s);
    const db::RowSet pedidos = ConsultaPedidosLote(db, 1, 7, 0);
    std::vector<int> codigos;
    for (qsizetype i = 0; i < pedidos.size(); ++i)
        codigos.push_back(pedidos.value(i, u"COD_PED"_s).toInt());
    EXPECT_EQ(codigos, (std::vector<int>{44, 43, 42, 41, 40}));
    EXPECT_EQ(ConsultaPedidosLote(db, 1, 7, 11).size(), 0);
}

TEST_F(FechamentoLote, SelectedRowsPrintThemselvesNoneSelectedPrintsTheBatch)
{
    const db::RowSet pedidos = ConsultaPedidosLote(db, 1, 7, 0);
    struct Caso {
        const char *layout;
        QList<int> selecionados;
        std::vector<int> impressos;
    };
    const std::vector<Caso> casos{
        {"01", {3, 0, 2}, {41, 44, 42}},
        {"01", {}, {44, 43, 42, 41, 40}},
        {"17", {3, 0, 2}, {}}, // kept: "17" only on the whole batch
        {"17", {}, {44, 43, 42, 41, 40}},
        {"09", {}, {}},        // not a batch layout
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.selecionados.size()));
        const std::vector<int> escolhidos =
            PedidosAImprimirLote(pedidos, c.selecionados, QLatin1String(c.layout));
        std::vector<int> vistos;
        const std::vector<int> impressos = ImprimePedidosLote(
            db, 1, 1, escolhidos, QLatin1String(c.layout),
            [&](const ContextoImpressaoPedido &ctx) { vistos.push_back(ctx.pedido.COD_PED); });
        EXPECT_EQ(vistos, c.impressos);
        EXPECT_EQ(impressos, c.impressos);
    }
}

TEST_F(FechamentoLote, TheRefreshReleasesOnlyOwnAndStaleReservations)
{
    const QDateTime agora = db.serverDateTime();
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = 'FATURISTA', DT_HR_GERACAONF = ?"
            " WHERE COD_PED = 40"_s,
            {agora});
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = 'OUTRO', DT_HR_GERACAONF = ?"
            " WHERE COD_PED = 41"_s,
            {agora});
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = 'OUTRO', DT_HR_GERACAONF = ?"
            " WHERE COD_PED = 42"_s,
            {agora.addSecs(-2 * 3600)});
    EXPECT_EQ(ConsultaPedidosSemNFLote(db, 1, 7, u"FATURISTA"_s, 60).size(), 5);
    const auto reservado = [&](int pedido) {
        return !db.scalar(u"SELECT USUARIO_GERACAONF FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido})
                    .isNull();
    };
    EXPECT_FALSE(reservado(40));
    EXPECT_TRUE(reservado(41));
    EXPECT_FALSE(reservado(42));
}

TEST_F(FechamentoLote, ClosingAsksAndRefusesOpenOrders)
{
    db.exec(u"INSERT INTO VD_PARAMETRO (VALIDA_PED_ABERTO_FEC_LOTE) VALUES ('S')"_s);
    EXPECT_FALSE(FechaLote(db, 1, 7));
    EXPECT_EQ(caixas.texts(), QStringList{u"Existem pedidos em aberto nesse lote, finalize-os"
                                          " para concluir esse processo."_s});
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 49"_s);
    caixas.clear();
    caixas.answerNo();
    EXPECT_FALSE(FechaLote(db, 1, 7));
    EXPECT_EQ(ConsultaLote(db, 1, 7).size(), 1);
    caixas.answerYes();
    EXPECT_TRUE(FechaLote(db, 1, 7));
    EXPECT_EQ(caixas.texts().last(), u"Deseja Fechar o Lote?"_s);
    EXPECT_EQ(ConsultaLote(db, 1, 7).size(), 0);
}

} // namespace
