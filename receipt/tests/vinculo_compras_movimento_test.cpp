#include "receipt/entrada/vinculo_compras_movimento.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "receipt/entrada/recebimento_parcial.h"
#include "receipt/tests/recebimento_parcial_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::testing::RecebimentoComPedidos;

namespace {

// A stock entry against the fixture's orders: its items and its conference.
struct Entrada {
    QList<ItemConferenciaCompras> itens;
    ConferenciaComprasMovimento conf;

    // An entry item of `produto` received `qtd` at `valor`, linked to order line
    // (pedido, linha) ordered `pedida`.
    void recebe(int pedido, int linha, int produto, double pedida, double qtd, double valor)
    {
        ItemConferenciaCompras i;
        i.ITEM = int(itens.size()) + 1;
        i.COD_PROD = produto;
        i.DESCRICAO = u"PRODUTO %1"_s.arg(produto);
        i.UNID = u"UN"_s;
        i.QTD = qtd;
        i.VRUNIT = valor;
        itens << i;
        VinculoCompraMovimento v;
        v.COD_EMP = 1;
        v.COD_PED_CC = pedido;
        v.IT_COD_PED_CC = linha;
        v.UNID = u"UN"_s;
        v.COD_PROD = produto;
        v.IT_COD_LANC_CE = i.ITEM;
        v.QTD_REC = pedida;
        v.VR_UNIT = valor;
        conf.cdsPedCompra << v;
        conf.RegistraPedidoVinculado(1, pedido);
    }

    void confere(RecebimentoComPedidos &r, int divergencia = 0, double perc = 5)
    {
        r.exec("UPDATE CC_PARAMETROS SET PERC_ACEITE_QTD = ?, DIVERGENCIA_COMPRAS_RECEBTO = ?",
               {perc, divergencia});
        const ResultadoConferenciaCompras c = conf.ConfereCompras(r.db(), itens);
        ASSERT_TRUE(c.ok) << c.mensagem.toStdString();
    }

    void grava(RecebimentoComPedidos &r, int lanc)
    {
        db::Transaction tx(r.db());
        LimpaVinculoComprasMovimento(r.db(), 1, lanc);
        GravaVinculoCompras(r.db(), conf, itens, lanc);
        tx.commit();
    }
};

QString texto(RecebimentoComPedidos &r, const char *sql, const QVariantList &p = {})
{
    return r.db().scalar(QString::fromUtf8(sql), p).toString().trimmed();
}

int numero(RecebimentoComPedidos &r, const char *sql, const QVariantList &p = {})
{
    return r.db().scalar(QString::fromUtf8(sql), p).toInt();
}

QList<int> remanescentes(RecebimentoComPedidos &r, int origem)
{
    QList<int> n;
    QSqlQuery q = r.db().exec(u"SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = 1 AND "
                              "COD_PED_ORIGEM = ? ORDER BY COD_PED"_s,
                              {origem});
    while (q.next())
        n << q.value(0).toInt();
    return n;
}

TEST(VinculoComprasMovimento, UnlinkedLinesOfAPartialOrderGoToAnOpenRemainderOrder)
{
    RecebimentoComPedidos r;
    r.pedido(500, "S", u"COMPRA DE DEZEMBRO"_s);
    r.linhaPedido(500, 1, 100, 10, 3.333);
    r.linhaPedido(500, 2, 200, 5, 7);
    r.linhaPedido(500, 3, 300, 12, 2.5);
    Entrada e;
    e.recebe(500, 3, 300, 12, 12, 2.5);
    e.confere(r);
    e.grava(r, 41);

    const QList<int> novos = remanescentes(r, 500);
    ASSERT_EQ(novos.size(), 1);
    const int novo = novos.first();
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = ?", {novo}), u"A"_s);
    QSqlQuery itens = r.db().exec(u"SELECT ITEM, COD_PROD, SITUACAO FROM CC_PED_ITEM WHERE "
                                  "COD_PED = ? ORDER BY ITEM"_s,
                                  {novo});
    QStringList lidos;
    while (itens.next())
        lidos << itens.value(0).toString() + u"/"_s + itens.value(1).toString().trimmed() +
                     u"/"_s + itens.value(2).toString().trimmed();
    EXPECT_EQ(lidos, (QStringList{u"1/100/ABE"_s, u"2/200/ABE"_s}));
    for (int item : {1, 2}) {
        EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 500 AND ITEM = ?",
                        {item}),
                  u"INE"_s);
        EXPECT_EQ(texto(r, "SELECT OBS FROM CC_PED_ITEM WHERE COD_PED = 500 AND ITEM = ?", {item}),
                  u"Gerado novo pedido de compra: "_s + QString::number(novo));
    }
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 500 AND ITEM = 3"),
              u"FIN"_s);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"), u"D"_s);
    // Instalments of the term add up to the order's value (33.33 + 35 = 68.33).
    EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = ?", {novo}), 3);
    EXPECT_DOUBLE_EQ(r.db()
                         .scalar(u"SELECT SUM(VR_PARCELA) FROM CC_PARCELAS WHERE COD_TITULO = ?"_s,
                                 {novo})
                         .toDouble(),
                     r.db().scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_PED = ?"_s, {novo})
                         .toDouble());
    // The link whole: no remainder.
    QSqlQuery l = r.db().exec(u"SELECT QTD_REC, FLAG, COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO, "
                              "SITUACAO, OBS, IT_COD_LANC_CE FROM CC_PEDCOMP_RECEBTO WHERE "
                              "COD_LANC_CE = 41"_s);
    ASSERT_TRUE(l.next());
    EXPECT_DOUBLE_EQ(l.value(0).toDouble(), 12);
    EXPECT_EQ(l.value(1).toInt(), 0);
    EXPECT_TRUE(l.value(2).isNull());
    EXPECT_TRUE(l.value(3).isNull());
    EXPECT_EQ(l.value(4).toString().trimmed(), u"FIN"_s);
    EXPECT_EQ(l.value(5).toString(), u"Vinculado OK"_s);
    EXPECT_EQ(l.value(6).toInt(), 1);
    EXPECT_FALSE(l.next());
}

struct CasoSaldo {
    const char *nome;
    int divergencia;
};

class SaldoDoVinculo : public ::testing::TestWithParam<CasoSaldo> {};

TEST_P(SaldoDoVinculo, AShortLinkMovesItsRemainderAndSavingAgainDoesNotLowerItTwice)
{
    RecebimentoComPedidos r;
    r.pedido(600, "N");
    r.linhaPedido(600, 1, 100, 10, 4);
    r.linhaPedido(600, 2, 200, 8, 5);
    Entrada e;
    e.recebe(600, 1, 100, 10, 9, 4);
    e.recebe(600, 2, 200, 8, 8, 5);
    e.confere(r, GetParam().divergencia);
    e.grava(r, 42);

    auto confereGravado = [&](int novo) {
        QSqlQuery l = r.db().exec(u"SELECT QTD_REC, FLAG, COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO, "
                                  "QTD_IT_COD_PED_CC_NOVO, SITUACAO FROM CC_PEDCOMP_RECEBTO "
                                  "WHERE COD_LANC_CE = 42 AND IT_COD_PED_CC = 1"_s);
        ASSERT_TRUE(l.next());
        EXPECT_DOUBLE_EQ(l.value(0).toDouble(), 9);
        EXPECT_EQ(l.value(1).toInt(), 1);
        EXPECT_EQ(l.value(2).toInt(), novo);
        EXPECT_EQ(l.value(3).toInt(), 1);
        EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 1);
        EXPECT_EQ(l.value(5).toString().trimmed(), u"DIP"_s);
        EXPECT_EQ(texto(r, "SELECT OBS FROM CC_PED_ITEM WHERE COD_PED = 600 AND ITEM = 1"),
                  u"Gerado novo pedido de compra: "_s + QString::number(novo));
        EXPECT_DOUBLE_EQ(
            r.db().scalar(u"SELECT QTD FROM CC_PED_ITEM WHERE COD_PED = ?"_s, {novo}).toDouble(), 1);
        EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 600"), u"D"_s);
    };
    QList<int> novos = remanescentes(r, 600);
    ASSERT_EQ(novos.size(), 1);
    confereGravado(novos.first());

    // Opened again: the ordered quantity is back, the remainder recomputed by the conference.
    VinculoComprasLido lido = CarregaVinculoCompras(r.db(), 1, 42);
    ASSERT_EQ(lido.conferencia.cdsPedCompra.size(), 2);
    EXPECT_DOUBLE_EQ(lido.conferencia.cdsPedCompra.at(0).QTD_REC, 10);
    EXPECT_DOUBLE_EQ(lido.conferencia.cdsPedCompra.at(0).QTD_IT_COD_PED_CC_NOVO, 1);
    EXPECT_EQ(lido.situacaoPedidos.value(600), u"D"_s);
    EXPECT_FALSE(lido.conferencia.validado());
    ASSERT_TRUE(VerificaPedidosParciais(r.db(), 1, lido.conferencia.cdsPedidosVinculados));
    ReabrePedidosVinculados(r.db(), 1, lido.conferencia.cdsPedidosVinculados);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 600"), u"P"_s);
    e.conf = lido.conferencia;
    e.confere(r, GetParam().divergencia);
    e.grava(r, 42);

    const int antigo = novos.first();
    novos = remanescentes(r, 600);
    ASSERT_EQ(novos.size(), 1);
    EXPECT_NE(novos.first(), antigo);
    EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = ?", {antigo}), 0);
    EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = ?", {antigo}), 0);
    confereGravado(novos.first());
}

INSTANTIATE_TEST_SUITE_P(VinculoComprasMovimento, SaldoDoVinculo,
                         ::testing::Values(CasoSaldo{"remainder order", 0},
                                           CasoSaldo{"finalised with divergence", 1}),
                         [](const auto &i) { return std::string(i.param.divergencia ? "D" : "P"); });

TEST(VinculoComprasMovimento, AnOrderReceivedWholeIsFinalised)
{
    RecebimentoComPedidos r;
    r.pedido(700, "N");
    r.linhaPedido(700, 1, 100, 10, 4);
    Entrada e;
    e.recebe(700, 1, 100, 10, 10, 4);
    e.confere(r);
    e.grava(r, 43);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 700"), u"F"_s);
    EXPECT_TRUE(remanescentes(r, 700).isEmpty());

    // The cancel of an alteration puts back the status read.
    VinculoComprasLido lido = CarregaVinculoCompras(r.db(), 1, 43);
    ReabrePedidosVinculados(r.db(), 1, lido.conferencia.cdsPedidosVinculados);
    RestauraSituacaoPedidos(r.db(), 1, lido.situacaoPedidos);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 700"), u"F"_s);

    // The deletion reopens the order and its line and removes the links.
    {
        db::Transaction tx(r.db());
        EstornaVinculoCompras(r.db(), 1, 43);
        tx.commit();
    }
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 700"), u"A"_s);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 700"), u"ABE"_s);
    EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO"), 0);
    EXPECT_TRUE(CarregaVinculoCompras(r.db(), 1, 43).conferencia.cdsPedCompra.isEmpty());
}

TEST(VinculoComprasMovimento, ARemainderOrderThatMovedOnBlocksEveryLinkedOrder)
{
    RecebimentoComPedidos r;
    // Two linked orders; only the second's remainder order has been approved since.
    for (int pedido : {800, 801}) {
        r.pedido(pedido, "N");
        r.linhaPedido(pedido, 1, 100, 10, 4);
        r.linhaPedido(pedido, 2, 200, 10, 4);
    }
    r.pedido(900, "N");
    r.pedido(901, "N");
    r.exec("UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 900");
    r.exec("UPDATE CC_PED_ITEM SET COD_PED_CC_NOVO = 900, IT_COD_PED_CC_NOVO = 1 WHERE "
           "COD_PED = 800 AND ITEM = 1");
    r.exec("UPDATE CC_PED_ITEM SET COD_PED_CC_NOVO = 901, IT_COD_PED_CC_NOVO = 1 WHERE "
           "COD_PED = 801 AND ITEM = 2");
    const QList<PedidoVinculado> pedidos{{1, 800, u"N"_s}, {1, 801, u"N"_s}};
    EXPECT_FALSE(VerificaPedidosParciais(r.db(), 1, pedidos));
    r.exec("UPDATE CC_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 901");
    EXPECT_TRUE(VerificaPedidosParciais(r.db(), 1, pedidos));
}

// Under the statement-plan guard, with another company's rows: the remainder orders of 40
// linked orders are looked up by the orders' keys, never the company's lines whole or once per
// line, also on a database never analysed.
TEST(VinculoComprasMovimento, TheRemainderOrdersOfManyLinkedOrdersAreReadByKey)
{
    RecebimentoComPedidos r;
    tarvo::testing::FillAnotherCompany(r.db());
    QList<PedidoVinculado> pedidos;
    for (int pedido = 1001; pedido <= 1040; ++pedido) {
        r.pedido(pedido, "N");
        r.linhaPedido(pedido, 1, 100, 10, 4);
        pedidos.append({1, pedido, u"N"_s});
    }
    db::StatementRecorder gravador;
    r.db().setStatementRecorder(&gravador);
    EXPECT_TRUE(VerificaPedidosParciais(r.db(), 1, pedidos));
    r.db().setStatementRecorder(nullptr);
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(r.db(), gravador.statements()),
                              tarvo::testing::ScansPerRowWhenFresh(r.db(), gravador.statements()),
                              tarvo::testing::ScansWhenFresh(r.db(), gravador.statements())})
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}

TEST(VinculoComprasMovimento, AnOrderAnotherEntryFinalisedIsRefusedAndNothingIsWritten)
{
    RecebimentoComPedidos r;
    r.pedido(650, "N");
    r.linhaPedido(650, 1, 100, 10, 4);
    Entrada e;
    e.recebe(650, 1, 100, 10, 9, 4);
    e.confere(r);
    r.exec("UPDATE CC_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 650");
    try {
        e.grava(r, 44);
        FAIL() << "gravou";
    } catch (const RecusaVinculoCompras &x) {
        EXPECT_EQ(x.message(), u"Pedido de compra nº 650 não está mais aprovado (situação \"F\"), "
                               "impossível continuar!"_s);
    }
    EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO"), 0);
    EXPECT_TRUE(remanescentes(r, 650).isEmpty());
}

TEST(VinculoComprasMovimento, TwoDesksSavingAgainstOneOrderTakeItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    RecebimentoComPedidos r;
    r.pedido(500, "S");
    r.linhaPedido(500, 1, 100, 10, 3);
    r.linhaPedido(500, 2, 200, 5, 7);
    Entrada e;
    e.recebe(500, 1, 100, 10, 9, 3);
    e.confere(r);
    const db::ConnectionSettings settings = r.t.settings();
    std::atomic<int> gravadas{0}, recusadas{0};
    const auto mesa = [&](int lanc) {
        try {
            auto db = db::Database::open(settings, u"mesa%1"_s.arg(lanc));
            db::Transaction tx(*db);
            LimpaVinculoComprasMovimento(*db, 1, lanc);
            GravaVinculoCompras(*db, e.conf, e.itens, lanc);
            tx.commit();
            ++gravadas;
        } catch (const RecusaVinculoCompras &) {
            ++recusadas;
        }
    };
    std::thread primeira(mesa, 51), segunda(mesa, 52);
    primeira.join();
    segunda.join();
    EXPECT_EQ(gravadas.load(), 1);
    EXPECT_EQ(recusadas.load(), 1);
    // Only the saved entry's remainder orders: line 2 unbrought, and line 1's missing 1.
    const QList<int> novos = remanescentes(r, 500);
    ASSERT_EQ(novos.size(), 2);
    EXPECT_NE(novos.at(0), novos.at(1));
    for (int novo : novos)
        EXPECT_EQ(numero(r, "SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = ?", {novo}), 1);
    EXPECT_EQ(numero(r, "SELECT COUNT(DISTINCT COD_LANC_CE) FROM CC_PEDCOMP_RECEBTO"), 1);
    EXPECT_EQ(texto(r, "SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"), u"D"_s);
}

} // namespace
