#include "commercial/substituicao_cliente_palm.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: standard customer 999; customer 20 AURORA (CNPJ 12345678000195, seller 2 BRUNO);
// customer 21 BOREAL (CNPJ 98765432000110, no seller). Orders of the standard customer:
//   100 ANA,   open, handheld, "CLIENTE NOVO #12345678000195# ENTREGAR CEDO" → AURORA
//   101 ANA,   finished ("F")                                               → not listed
//   102 ANA,   cancelled ("C")                                              → not listed
//   103 ANA,   keyed at the desk (no ID_PDA)                                → not listed
//   104 ANA,   token of 12 characters                                       → not listed
//   105 ANA,   "#99999999000199#"                                           → not found
//   107 BRUNO, "#98765432000110#"                                           → BOREAL
// Order 106 holds AURORA's document but belongs to another customer.
struct Substituicao : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();

    Substituicao()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CNPJ, VENDEDOR) VALUES"
                " (1, 999, 'CLIENTE PADRAO', NULL, 1),"
                " (1, 20, 'AURORA', '12345678000195', 2),"
                " (1, 21, 'BOREAL', '98765432000110', NULL),"
                " (2, 30, 'OUTRA EMPRESA', '99999999000199', 1)"_s);
        pedido(100, 999, 1, u"A"_s, u"P1"_s, u"CLIENTE NOVO #12345678000195# ENTREGAR CEDO"_s);
        pedido(101, 999, 1, u"F"_s, u"P1"_s, u"#12345678000195#"_s);
        pedido(102, 999, 1, u"C"_s, u"P1"_s, u"#12345678000195#"_s);
        pedido(103, 999, 1, u"A"_s, QString(), u"#12345678000195#"_s);
        pedido(104, 999, 1, u"A"_s, u"P1"_s, u"#1234567890#"_s);
        pedido(105, 999, 1, u"A"_s, u"P1"_s, u"#99999999000199#"_s);
        pedido(106, 20, 1, u"A"_s, u"P1"_s, u"#12345678000195#"_s);
        pedido(107, 999, 2, u"P"_s, u"P2"_s, u"#98765432000110# FIM"_s);
    }

    void pedido(int codPed, int cliente, int vendedor, const QString &situacao,
                const QString &idPda, const QString &obs)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND, SITUACAO, ID_PDA,"
                " OBS) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codPed, cliente, vendedor, situacao, idPda.isNull() ? QVariant() : idPda, obs});
    }

    // "customer seller flag|remarks" of an order.
    static QString pedidoAtual(db::Database &conn, int codPed)
    {
        QSqlQuery q = conn.exec(u"SELECT COD_CLI, COD_VEND, FLAG, OBS FROM PV_PEDIDO"
                                " WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                                {codPed});
        if (!q.next())
            return u"-"_s;
        return q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString() +
               u'|' + q.value(3).toString();
    }
    QString pedidoAtual(int codPed) { return pedidoAtual(db, codPed); }
};

} // namespace

TEST(TokenObservacao, FirstPairOfHashes)
{
    struct Case {
        const char *obs;
        const char *token;
        bool qualifica;
        const char *semToken;
    };
    const Case cases[] = {
        {"COMPRA #12345678000195# URGENTE", "#12345678000195#", true, "COMPRA  URGENTE"},
        {"#12345678901#", "#12345678901#", true, ""},        // 13 characters
        {"A #1234567890# B", "#1234567890#", false, "A  B"}, // exactly 12
        {"#123.456.789-01# #X#", "#123.456.789-01#", true, " #X#"},
        {"SEM MARCA", "", false, "SEM MARCA"},
        {"UM # SO", "", false, "UM # SO"},
    };
    for (const Case &c : cases) {
        const QString obs = QString::fromUtf8(c.obs);
        EXPECT_EQ(TokenObservacao(obs), QString::fromUtf8(c.token)) << c.obs;
        EXPECT_EQ(ObservacaoQualifica(obs), c.qualifica) << c.obs;
        EXPECT_EQ(ObservacaoSemToken(obs), QString::fromUtf8(c.semToken)) << c.obs;
    }
}

TEST_F(Substituicao, ListsOpenHandheldOrdersMatchedByDocument)
{
    const QList<PedidoSubstituicao> todos = PedidosSubstituicao(db, 1, 999, 0);
    QList<int> codigos;
    for (const PedidoSubstituicao &p : todos)
        codigos << p.codPed;
    EXPECT_EQ(codigos, (QList<int>{100, 105, 107})); // ANA's, then BRUNO's
    const PedidoSubstituicao &p = todos.at(0);
    EXPECT_EQ(p.cliPed, u"999 - CLIENTE PADRAO"_s);
    EXPECT_EQ(p.vendPed, u"1 - ANA"_s);
    EXPECT_EQ(p.token, u"#12345678000195#"_s);
    EXPECT_EQ(p.doc, u"12345678000195"_s);
    EXPECT_EQ(p.cliCad, u"20 - AURORA"_s);
    EXPECT_EQ(p.codCliCad, 20);
    EXPECT_EQ(p.vendCad, u"2 - BRUNO"_s);
    EXPECT_EQ(p.codVendCad, 2);
    EXPECT_EQ(p.substituir, u"S"_s);
    // Another company's customer with that document is not this company's.
    EXPECT_EQ(todos.at(1).cliCad, u"NÃO ENCONTRADO"_s);
    EXPECT_EQ(todos.at(1).vendCad, u"NÃO ENCONTRADO"_s);
    EXPECT_EQ(todos.at(1).substituir, u"N"_s);
    EXPECT_EQ(todos.at(2).vendCad, u"NÃO ENCONTRADO"_s); // BOREAL has no seller
    EXPECT_EQ(todos.at(2).substituir, u"S"_s);

    ASSERT_EQ(PedidosSubstituicao(db, 1, 999, 2).size(), 1);
    EXPECT_TRUE(PedidosSubstituicao(db, 1, 20, 0).size() == 1); // order 106 of AURORA herself
    EXPECT_TRUE(PedidosSubstituicao(db, 2, 999, 0).isEmpty());
}

// A captured order's longest remarks (the handheld's note of 200, a blank, the customer's order
// note of 100): the document is read from the handheld's note, the order is moved and its remarks
// are written back whole without the document.
TEST_F(Substituicao, AnOrdersLongestRemarksAreMovedWhole)
{
    const QString nota = u"NOVO #12345678000195# "_s.leftJustified(200, u'N');
    const QString cliente = QString(100, u'C');
    db.exec(u"DELETE FROM PV_PEDIDO"_s);
    pedido(110, 999, 1, u"A"_s, u"P1"_s, nota + u' ' + cliente);
    // A document only in the customer's note is none.
    pedido(111, 999, 1, u"A"_s, u"P1"_s, QString(200, u'N') + u" #12345678000195#"_s);
    const QList<PedidoSubstituicao> lista = PedidosSubstituicao(db, 1, 999, 0);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).codPed, 110);
    EXPECT_EQ(lista.at(0).doc, u"12345678000195"_s);
    const ResultadoSubstituicao r = SubstituiClientesPedidos(db, 1, 999, lista);
    EXPECT_EQ(r.substituidos, 1);
    EXPECT_EQ(r.ignorados, 0);
    EXPECT_EQ(pedidoAtual(110), u"20 2 S|NOVO  "_s + nota.mid(22) + u' ' + cliente);
}

TEST_F(Substituicao, MovesMatchedOrdersInOneWriteAndCountsThem)
{
    const QList<PedidoSubstituicao> lista = PedidosSubstituicao(db, 1, 999, 0);
    const ResultadoSubstituicao r = SubstituiClientesPedidos(db, 1, 999, lista);
    EXPECT_EQ(r.substituidos, 2);
    EXPECT_EQ(r.naoEncontrados, 1);
    EXPECT_EQ(r.ignorados, 0);
    EXPECT_EQ(pedidoAtual(100), u"20 2 S|CLIENTE NOVO  ENTREGAR CEDO"_s);
    EXPECT_EQ(pedidoAtual(105), u"999 1 |#99999999000199#"_s);
    EXPECT_EQ(pedidoAtual(107), u"21 2 S| FIM"_s); // a customer without a seller keeps BRUNO
    EXPECT_EQ(pedidoAtual(101), u"999 1 |#12345678000195#"_s);
    EXPECT_TRUE(PedidosSubstituicao(db, 1, 999, 0).size() == 1);
}

TEST_F(Substituicao, LeavesOrdersThatChangedSinceTheListAlone)
{
    const QList<PedidoSubstituicao> lista = PedidosSubstituicao(db, 1, 999, 0);
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B' WHERE COD_EMP = 1 AND COD_PED = 100"_s);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_EMP = 1 AND COD_PED = 107"_s);
    const ResultadoSubstituicao r = SubstituiClientesPedidos(db, 1, 999, lista);
    EXPECT_EQ(r.substituidos, 0);
    EXPECT_EQ(r.ignorados, 2);
    EXPECT_EQ(pedidoAtual(100), u"999 1 |CLIENTE NOVO #12345678000195# ENTREGAR CEDO"_s);
    EXPECT_EQ(pedidoAtual(107), u"999 2 |#98765432000110# FIM"_s);

    // Inside a caller's transaction nothing is committed by the substitution.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = NULL, SITUACAO = 'A'"_s);
    {
        db::Transaction outer(db);
        EXPECT_EQ(SubstituiClientesPedidos(db, 1, 999, lista).substituidos, 2);
        outer.rollback();
    }
    EXPECT_EQ(pedidoAtual(100), u"999 1 |CLIENTE NOVO #12345678000195# ENTREGAR CEDO"_s);
}

// Another workstation finishes order 100 while this one substitutes: the substitution waits
// for the other's lock, reads the order again and leaves it alone.
TEST_F(Substituicao, OrderFinishedByAnotherWorkstationMeanwhileIsLeftAlone)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite lets one writer at a time";
    std::unique_ptr<db::Database> outra = t.openAnother(u"faturamento"_s);
    db::Transaction fatura(*outra);
    outra->exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_EMP = 1 AND COD_PED = 100"_s);

    const db::ConnectionSettings settings = t.settings();
    std::atomic<int> pid{0};
    std::atomic<bool> pronto{false};
    std::atomic<bool> falhou{false};
    ResultadoSubstituicao resultado;
    QString erro;
    std::thread estacao([&] {
        try {
            auto conn = db::Database::open(settings, u"substituicao"_s);
            pid = conn->backendId().toInt();
            // The list is read before the other's change is committed: 100 is still open.
            const QList<PedidoSubstituicao> lista = PedidosSubstituicao(*conn, 1, 999, 0);
            pronto = true;
            resultado = SubstituiClientesPedidos(*conn, 1, 999, lista);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
            falhou = true;
        }
    });
    // Wait until the substitution is blocked on the order's row lock (or has failed).
    bool bloqueada = false;
    for (int i = 0; i < 20000 && !bloqueada && !falhou; ++i) {
        if (pronto && pid != 0)
            bloqueada = db.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                  " AND wait_event_type = 'Lock'"_s,
                                  {pid.load()})
                            .toInt() > 0;
        if (!bloqueada)
            QThread::msleep(2);
    }
    fatura.commit();
    estacao.join();
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(bloqueada);
    EXPECT_EQ(resultado.substituidos, 1); // 107
    EXPECT_EQ(resultado.ignorados, 1);    // 100, finished meanwhile
    EXPECT_EQ(pedidoAtual(100), u"999 1 |CLIENTE NOVO #12345678000195# ENTREGAR CEDO"_s);
    EXPECT_EQ(pedidoAtual(107), u"21 2 S| FIM"_s);
}
