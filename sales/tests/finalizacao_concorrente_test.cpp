#include "sales/finalizacao_pedido.h"
#include "sales/estorno_pedido.h"
#include "sales/trava_pedido.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

constexpr int kDesks = 8;
constexpr int kOrdersPerDesk = 25;

// Company 1, branch 1, customer 7 of seller 3, movement type 1 (sells, moves stock, no
// receivables), condition 10. Products 100 and 101 hold 500 units each. Order 1000 + n holds one
// unit of each product at 10,00 and 2,00: the even ones 100 first, the odd ones 101 first, so
// that two desks finalising neighbours take the same stock rows in opposite item order.
class FinalizacaoConcorrente : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, invoicing::registerInvoicingSchema,
                    commissions::registerCommissionsSchema, catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    FinalizacaoConcorrente()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        seed();
    }
    ~FinalizacaoConcorrente() override { db::TRyApplicationContext::ResetForTesting(); }

    void seed()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, CIDADE,"
                " UF, DESCONTO) VALUES (1, 7, 'J', 'MERCADO SJ', '12345678000190', 50, 'SP', 0)"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 100, 28)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO)"
                " VALUES ('S', 'S')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL) VALUES (1, 100, 'ARROZ', 'UN', 500, 500), (1, 101, 'FEIJAO', 'UN',"
                " 500, 500)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 100, 500, 500), (1, 1, 101, 500, 500)"_s);
        db::Transaction tx(db);
        for (int n = 0; n < kDesks * kOrdersPerDesk; ++n) {
            const int order = 1000 + n;
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                    " COD_PAGTO, TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, VLR_FRETE)"
                    " VALUES (1, ?, 1, 7, 3, 10, 1, 'A', 'A', ?, ?, 0)"_s,
                    {order, QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                     QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
            const bool arrozPrimeiro = n % 2 == 0;
            item(order, 1, arrozPrimeiro ? 100 : 101);
            item(order, 2, arrozPrimeiro ? 101 : 100);
        }
        tx.commit();
    }

    void item(int order, int item, int product)
    {
        const double unit = product == 100 ? 10 : 2;
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC,"
                " VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO) VALUES (1, ?, ?, ?, 'UN', 1,"
                " 1, ?, 0, ?, 1, 'N')"_s,
                {order, item, QString::number(product), unit, unit});
    }

    double balance(const char *table, int product)
    {
        return db.scalar(u"SELECT ESTOQUE FROM %1 WHERE COD_EMP = 1 AND COD_PROD = ?"_s.arg(
                             QString::fromLatin1(table)),
                         {product})
            .toDouble();
    }
    QString situation(int order)
    {
        return db.scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {order})
            .toString()
            .trimmed();
    }
};

// One desk of the billing centre: its own connection and data modules; each order in a
// transaction of its own, run again when it loses a race.
struct Desk {
    db::Database &db;
    Tdm_venda dm{db};
    receivables::Tdm_crp crp{db};
    db::Dataset clientes{&db, db::Dataset::Kind::Client};
    db::Dataset condicao{&db, db::Dataset::Kind::Client};
    db::Dataset condicaoItens{&db, db::Dataset::Kind::Client};

    explicit Desk(db::Database &database) : db(database)
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    }

    // Empty when the order was finalised; else the text the desk would show.
    QString finalize(int order, const ProcedimentosFinalizacao &procs = {})
    {
        db::Dataset pedido{&db, db::Dataset::Kind::Client};
        db::Dataset itens{&db, db::Dataset::Kind::Client};
        pedido.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s);
        pedido.setParams({order});
        pedido.Open();
        itens.setSql(
            u"SELECT * FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s);
        itens.setParams({order});
        itens.Open();
        QString texto;
        try {
            db::runWithRetries(db, [&] {
                texto.clear();
                DadosFinalizacaoPedido dados{pedido,   itens,    nullptr,
                                             clientes, condicao, condicaoItens};
                db::Transaction tx(db);
                if (!FinalizaPedidoVenda(dm, crp, dados, procs, 1, texto))
                    return;
                tx.commit();
            });
        } catch (const std::exception &e) {
            texto = errorMessage(e);
        }
        return texto;
    }
};

} // namespace

TEST_F(FinalizacaoConcorrente, EightDesksFinaliseEveryOrderOverTheSameProducts)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    std::atomic<int> finalised{0};
    QStringList failures[kDesks];
    tarvo::testing::onWorkstations(t, u"balcão"_s, kDesks, [&](int desk, db::Database &own) {
        Desk d(own);
        for (int k = 0; k < kOrdersPerDesk; ++k) {
            const QString texto = d.finalize(1000 + desk * kOrdersPerDesk + k);
            if (texto.isEmpty())
                ++finalised;
            else
                failures[desk] << texto;
        }
    });
    for (const QStringList &f : failures)
        EXPECT_TRUE(f.isEmpty()) << f.join(u" | "_s).toStdString();
    EXPECT_EQ(finalised.load(), kDesks * kOrdersPerDesk);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE STATUS_PED <> 'D'"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE ACAO = 'FINALIZADO'"_s)
                  .toInt(),
              kDesks * kOrdersPerDesk);
    for (const int product : {100, 101}) {
        SCOPED_TRACE(product);
        EXPECT_DOUBLE_EQ(balance("CE_PRODUTOS", product), 300);
        EXPECT_DOUBLE_EQ(balance("CE_ESTOQUEFILIAL", product), 300);
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = ?"_s,
                            {product})
                      .toInt(),
                  kDesks * kOrdersPerDesk);
    }
    // One last-price row per product, its previous price carried by every sale after the first.
    QSqlQuery q = db.exec(u"SELECT COD_PROD, VR_VENDA, VR_ANTER, QTD FROM PV_ULTPRECO"
                          " WHERE COD_CLI = 7 ORDER BY COD_PROD"_s);
    for (const auto &[product, price] : {std::pair{100, 10.0}, std::pair{101, 2.0}}) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), product);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), price);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), price);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1);
    }
    EXPECT_FALSE(q.next());
}

// The same orders finalised, then reopened all at once by eight desks: every one reopened and
// every unit back in stock.
TEST_F(FinalizacaoConcorrente, EightDesksReopenEveryOrderAtOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    {
        Desk d(db);
        for (int n = 0; n < kDesks * kOrdersPerDesk; ++n)
            ASSERT_EQ(d.finalize(1000 + n), QString());
        // The billing centre marks each order finalised with its totals.
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F'"_s);
    }
    ASSERT_DOUBLE_EQ(balance("CE_PRODUTOS", 100), 300);
    std::atomic<int> reopened{0};
    tarvo::testing::onWorkstations(t, u"balcão"_s, kDesks, [&](int desk, db::Database &own) {
        const DonoTrava dono{desk + 1, u"BALCAO %1"_s.arg(desk + 1), u"CAIXA%1"_s.arg(desk + 1)};
        for (int k = 0; k < kOrdersPerDesk; ++k) {
            const int order = 1000 + desk * kOrdersPerDesk + k;
            if (ReabrePedidoFinalizado(own, 1, order, u"ANA"_s, dono).resultado ==
                ResultadoReabertura::Reaberto)
                ++reopened;
        }
    });
    EXPECT_EQ(reopened.load(), kDesks * kOrdersPerDesk);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE SITUACAO <> 'A'"_s).toInt(), 0);
    for (const int product : {100, 101}) {
        SCOPED_TRACE(product);
        EXPECT_DOUBLE_EQ(balance("CE_PRODUTOS", product), 500);
        EXPECT_DOUBLE_EQ(balance("CE_ESTOQUEFILIAL", product), 500);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
}

namespace {

db::Database *killer = nullptr;

// The last price's routine, whose session another connection ends before it writes.
void lastPriceOnAnEndedSession(db::Database &db, std::optional<int> customer,
                               std::optional<int> product, double price, double quantity)
{
    const int pid = db.backendId().toInt();
    killer->scalar(u"SELECT pg_terminate_backend(?, 10000)"_s, {pid});
    PRC_ERP_ATUALIZA_ULT_PRECO_CLIENTE_PRODUTO(db, customer, product, price, quantity);
}

} // namespace

// The connection killed half-way: the desk shows the one clear message, nothing of the order
// stays, and the same desk finalises it on a new session.
TEST_F(FinalizacaoConcorrente, AConnectionKilledMidwayGivesTheClearMessageAndTheDeskGoesOn)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite runs in this process: its connection cannot be lost";
    const std::unique_ptr<db::Database> other = t.openAnother(u"administrador"_s);
    killer = other.get();
    Desk d(db);
    ProcedimentosFinalizacao procs;
    procs.itens.ultimoPreco = &lastPriceOnAnEndedSession;

    EXPECT_EQ(d.finalize(1000, procs), db::Database::transactionLostMessage());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(other->scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 1000"_s)
                  .toString()
                  .trimmed(),
              u"A"_s);
    EXPECT_DOUBLE_EQ(other->scalar(u"SELECT ESTOQUE FROM CE_PRODUTOS WHERE COD_PROD = 100"_s)
                         .toDouble(),
                     500);

    EXPECT_EQ(d.finalize(1000), QString());
    EXPECT_EQ(situation(1000), u"D"_s);
    EXPECT_DOUBLE_EQ(balance("CE_PRODUTOS", 100), 499);
    EXPECT_DOUBLE_EQ(balance("CE_ESTOQUEFILIAL", 101), 499);
    EXPECT_TRUE(boxes.texts().isEmpty());
    killer = nullptr;
}
