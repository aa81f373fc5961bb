#include "nfe/inclusao_broker_lote.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/integradores_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Customers 7 and 8, products 100 to 102 of company 1; the session's user 4 holds the broker
// desk's right there.
class InclusaoBrokerLote : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    InclusaoBrokerLote()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 7, 'UM'), (1, 8, 'DOIS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 100, 'A'), (1, 101, 'B'), (1, 102, 'C')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 4, 'Vendas', 13, 1, 'S', 'N', 'N')"_s);
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 4;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~InclusaoBrokerLote() override { db::TRyApplicationContext::ResetForTesting(); }

    static PedidoBroker cabecalho(int linha, int cliente)
    {
        PedidoBroker p;
        p.COD_EMP = 1;
        p.COD_DIV = 1;
        p.COD_CLI = cliente;
        p.COD_PED = linha;
        p.COD_PAGTO = 28;
        p.COD_VEND = 15;
        p.TIPO_MOVTO = 5;
        p.USUARIO = u"ANA SOUZA"_s;
        p.DT_ENTREGA = QDate(2026, 12, 18);
        return p;
    }

    static ItemPedidoBroker item(int linha, int n, const char *produto, double qtd, double unit)
    {
        ItemPedidoBroker i;
        i.COD_EMP = 1;
        i.COD_PED = linha;
        i.ITEM = n;
        i.COD_PROD = QString::fromLatin1(produto);
        i.UNID = u"UN"_s;
        i.QTD = qtd;
        i.VR_UNIT = i.VR_CUSTO = unit;
        return i;
    }

    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

} // namespace

TEST_F(InclusaoBrokerLote, ACleanBatchMakesOneOrderPerDocument)
{
    QList<int> progresso;
    const ResultadoLoteBroker r =
        IncluiPedidosBrokerLote(db, {cabecalho(1, 7), cabecalho(3, 8)},
                                {item(3, 1, "102", 1, 9.90), item(1, 1, "100", 10, 2.00),
                                 item(1, 2, "101", 10, 3.00), item(1, 3, "102", 10, 5.00)},
                                [&](int n) { progresso.append(n); });

    EXPECT_TRUE(r.concluido);
    EXPECT_EQ(r.rotulo, u"Pedidos incluídos com sucesso!"_s);
    EXPECT_TRUE(r.memo.isEmpty());
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(r.pedidos, (QList<int>{1, 2}));
    EXPECT_EQ(progresso, (QList<int>{1, 2}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 2);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_CUSTO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1"_s).toDouble(),
        100.00);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_PED = 1"_s).toInt(), 3);
    EXPECT_EQ(db.scalar(u"SELECT COD_CLI FROM PV_PEDIDO WHERE COD_PED = 2"_s).toInt(), 8);
    EXPECT_FALSE(db.inTransaction());
}

// The second header is refused (customer 99 is none of ours): the first order stays, the second
// is rolled back and the third never begun.
TEST_F(InclusaoBrokerLote, AHeaderRefusalRollsThatOrderBackAndStops)
{
    const ResultadoLoteBroker r = IncluiPedidosBrokerLote(
        db, {cabecalho(1, 7), cabecalho(2, 99), cabecalho(3, 8)},
        {item(1, 1, "100", 1, 1), item(2, 1, "101", 1, 1), item(3, 1, "102", 1, 1)});

    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.rotulo, u"Não foi possível inserir o Pedido de Venda."_s);
    EXPECT_EQ(r.memo, QStringList{u"Atenção: Cliente não cadastrado no sistema."_s});
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(r.pedidos, QList<int>{1});
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 1);
    EXPECT_EQ(count(u"INTEGRADORES_PEDIDO_ITEM"_s), 0);
    // The rolled-back draw gave its number back: the next order takes 2.
    EXPECT_EQ(sales::ProximoNumeroPedidoVenda(db, 1), 2);
}

TEST_F(InclusaoBrokerLote, AnItemRefusalNamesTheProduct)
{
    const ResultadoLoteBroker r = IncluiPedidosBrokerLote(
        db, {cabecalho(1, 7)}, {item(1, 1, "100", 1, 1), item(1, 2, "555", 1, 1)});

    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.memo, (QStringList{u"Atenção: Produto não cadastrado no sistema."_s, u" "_s,
                                   u"Código do produto: 555"_s}));
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"INTEGRADORES_PEDIDO_ITEM"_s), 0);
}

// An order number that cannot be drawn stops the run, rather than reusing the previous one.
TEST_F(InclusaoBrokerLote, NoOrderNumberStopsTheRun)
{
    tarvo::testing::FalhaAoGravar falha(db, u"TARVO_CONTADORES"_s, u"contador indisponível"_s,
                                        tarvo::testing::FalhaAoGravar::Insere |
                                            tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.NOME = 'SP_ERP_GETPROXNUMPEDVENDA'"_s);
    const ResultadoLoteBroker r =
        IncluiPedidosBrokerLote(db, {cabecalho(1, 7)}, {item(1, 1, "100", 1, 1)});

    EXPECT_FALSE(r.concluido);
    EXPECT_TRUE(r.erro.startsWith(u"ERRO ao incluisr ITENS do pedido!\nMsg.Original: "_s))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(u"contador indisponível"_s)) << r.erro.toStdString();
    EXPECT_EQ(count(u"INTEGRADORES_PEDIDO_ITEM"_s), 0);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_FALSE(db.inTransaction());
}

// The batch asks the broker desk's right itself: a user without it, or with it in another
// company only, writes no order, and the window shows the rights message.
TEST_F(InclusaoBrokerLote, WithoutTheBrokerRightNoOrderIsWritten)
{
    const QList<PedidoBroker> pedidos{cabecalho(1, 7)};
    const QList<ItemPedidoBroker> itens{item(1, 1, "100", 2, 3.5)};
    const QString semDireito = u"O usuário não tem permissão para incluir registros em"
                               " \"Vendas, menu 13, item 1\"."_s;
    struct Caso {
        const char *nome;
        const char *sql;
    } casos[] = {
        {"no right", "UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"},
        {"the right in another company only", "UPDATE TUSUARIOS_MENU SET COD_EMPRESA = 2,"
                                              " INCLUIR = 'S'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(QString::fromLatin1(c.sql));
        const ResultadoLoteBroker r = IncluiPedidosBrokerLote(db, pedidos, itens);
        EXPECT_FALSE(r.concluido);
        EXPECT_EQ(r.erro, semDireito);
        EXPECT_EQ(r.rotulo, u"Não foi possível inserir o Pedido de Venda."_s);
        EXPECT_TRUE(r.pedidos.isEmpty());
        EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
        EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
        EXPECT_TRUE(boxes.empty());
    }
    db.exec(u"UPDATE TUSUARIOS_MENU SET COD_EMPRESA = 1"_s);
    EXPECT_TRUE(IncluiPedidosBrokerLote(db, pedidos, itens).concluido);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
}
