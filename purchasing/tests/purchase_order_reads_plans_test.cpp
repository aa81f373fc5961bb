// The purchasing reads over the orders and their items under the statement-plan guard: years of
// finished orders are the company's bulk and the open or approved ones a handful, so each
// listing, report and query reads the orders by their status, date, branch or number and their
// items by the orders' keys, never the company's orders or items whole; the follow-up reads the
// period's sales of the branch the same way, and the catalogue whole, every product being listed.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "purchasing/acompanhamento_compras.h"
#include "purchasing/listagens_compras.h"
#include "purchasing/previsao_conferencia_compras.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/reabertura_pedido_compra.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvo::purchasing {
namespace {

using namespace Qt::StringLiterals;

// 400 orders of supplier 10 over two years, every 40th cancelled, the last ten open or approved,
// of three items each (over products 100 to 149) with their instalments; numbered backwards, the
// latest lowest, so that a read by date or status does not give them in number order. Another
// company's rows in the big tables.
struct PedidosDeAnos {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    PedidosDeAnos()
    {
        db::Transaction tx(db);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1,"
                " 10, 'FORNECEDOR LTDA', 'FORNECEDOR')"_s);
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) VALUES (1, 1,"
                " 'ANA SOUZA', 'S')"_s);
        db.exec(u"WITH RECURSIVE N (X) AS (SELECT 100 UNION ALL SELECT X + 1 FROM N WHERE X < 149)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM) SELECT 1,"
                " X, 'ARROZ', 'UN', 'S' FROM N"_s);
        for (int p = 1; p <= 400; ++p) {
            const QDateTime dia(QDate(2025, 1, 2).addDays(p * 180 / 100), QTime(9, 0));
            const char *situacao = p > 390 ? (p % 2 ? "A" : "P") : p % 40 == 0 ? "C" : "F";
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, "
                    "COD_FORN, COD_COMPRADOR, COD_CPG, COD_DIV, SITUACAO) VALUES (1, ?, ?, ?, "
                    "30, 10, 1, 3, 1, ?)"_s,
                    {401 - p, dia, dia.addDays(7), QString::fromLatin1(situacao)});
            for (int i = 1; i <= 3; ++i)
                db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, "
                        "UNID, QTD, VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, ?, ?, ?, 'ARROZ', "
                        "'UN', 5, 2, 10, ?)"_s,
                        {401 - p, i, QString::number(100 + (p + i) % 50),
                         QString::fromLatin1(p > 390 ? "ABE" : "FIN")});
            db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                    "VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG) VALUES (1, 10, ?, 1, 30, ?, ?)"_s,
                    {401 - p, dia.date().addDays(30), dia.date().addDays(30)});
        }
        tx.commit();
        tarvo::testing::FillAnotherCompany(db);
    }
};

PRC_ERP_CONS_PEDIDO_COMPRA_Args doTrimestre(int tipoData, const QString &situacoes)
{
    return {.PCOD_EMP = 1,
            .PDT_INI = QDate(2026, 10, 1),
            .PDT_FIM = QDate(2026, 12, 31),
            .PTIPO_DT = tipoData,
            .PCOMPRADOR = u"(0)"_s,
            .PSITUACAO = situacoes};
}

struct Leitura {
    const char *nome;
    std::function<qsizetype(db::Database &)> corre; // the rows it gave
};

const Leitura kLeituras[] = {
    {"open orders listing with their lines",
     [](db::Database &db) { return ImprimePedidosEmAberto(db, 1, true).pages.size(); }},
    {"purchase-order report of a quarter, approved and open",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(0, u"('A','P')"_s)).size();
     }},
    {"purchase-order report of a quarter, every situation",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(0, u"('TOD')"_s)).size();
     }},
    {"purchase-order report of a quarter by expected delivery",
     [](db::Database &db) {
         return PRC_ERP_CONS_PEDIDO_COMPRA(db, doTrimestre(1, u"('TOD')"_s)).size();
     }},
    {"approved orders of the buyer for reopening",
     [](db::Database &db) {
         return PedidosAprovadosParaReabertura(db, 1, 1, 0, QDate(2026, 1, 1),
                                               QDate(2026, 12, 31))
             .size();
     }},
    {"purchase follow-up of a branch over a month",
     [](db::Database &db) {
         return SP_ERP_ACOMP_COMPRAS(db, {.PCOD_EMP = 1,
                                          .PCOD_FIL = 1,
                                          .PCOD_PROD = u"0"_s,
                                          .PSITUACAO = u"T"_s,
                                          .PDT_INI = QDate(2026, 11, 1),
                                          .PDT_FIM = QDate(2026, 11, 30)})
             .size();
     }},
    {"financial forecast of the open and approved orders",
     [](db::Database &db) {
         return SP_ERP_PREVISAO_FINANCEIRA_COMPRAS(db, 1, QDate(2026, 10, 1),
                                                   QDate(2027, 1, 31), 0)
             .size();
     }},
    {"blind check of one order",
     [](db::Database &db) { return SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(db, 1, 6).size(); }},
};

TEST(PlanosLeiturasPedidosCompra, EachReadsTheOrdersByKeyAndTheirItemsByTheOrders)
{
    const QString catalogo = u"SELECT P.COD_PROD, COALESCE(NULLIF(TRIM(P.COD_PROD_STRING)"_s;
    for (const Leitura &l : kLeituras) {
        SCOPED_TRACE(l.nome);
        PedidosDeAnos f;
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const qsizetype linhas = l.corre(f.db);
        f.db.setStatementRecorder(nullptr);
        EXPECT_GT(linhas, 0);
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
            if (!s.sql.startsWith(catalogo))
                ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                              << s.planLine.toStdString() << ")\n  "
                              << tarvo::testing::OneLine(s.sql).toStdString();
    }
}

// Read by date or status rather than in key order, the lists are still given in order number
// order, and the report's lines in item order within each order.
TEST(PlanosLeiturasPedidosCompra, ListsComeInOrderNumberOrder)
{
    PedidosDeAnos f;
    const db::RowSet relatorio = PRC_ERP_CONS_PEDIDO_COMPRA(f.db, doTrimestre(0, u"('TOD')"_s));
    ASSERT_GT(relatorio.size(), 6);
    QList<int> pedidos;
    for (qsizetype i = 0; i < relatorio.size(); ++i)
        pedidos << relatorio.value(i, u"COD_PED"_s).toInt();
    EXPECT_TRUE(std::is_sorted(pedidos.begin(), pedidos.end()));
    EXPECT_EQ(pedidos.first(), 1);
    QList<int> reabrir;
    for (const PedidoParaReabertura &p :
         PedidosAprovadosParaReabertura(f.db, 1, 1, 0, QDate(2026, 1, 1), QDate(2026, 12, 31)))
        reabrir << p.pedido;
    EXPECT_EQ(reabrir, (QList<int>{1, 3, 5, 7, 9}));
}

} // namespace
} // namespace tarvo::purchasing
