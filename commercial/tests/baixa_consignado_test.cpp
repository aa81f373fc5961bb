#include "commercial/baixa_consignado.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDate kRetorno(2026, 3, 20);

// Movement type 5 is a consignment, 1 a sale. Branch 1 holds the consigned orders 700 (customer
// 10: products 101 x 2, 102 x 1,5), 701 (customer 11: 101 x 1, 102 x 2, 103 x 3) and 703
// (customer 10: 103 x 4); 702 is a plain sale and 704 a consigned order of branch 2.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, CONSIGNACAO) VALUES"
                " (1, 5, 'CONSIGNACAO', 'S'), (1, 1, 'VENDA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 101, 'ARROZ', 'FD'), (1, 102, 'FEIJAO', 'PC'), (1, 103, 'OLEO', 'CX')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 10, 'ALFA COMERCIO LTDA', 'ALFA'), (1, 11, 'BETA LTDA', 'BETA')"_s);
        pedido(700, 10, 5, 1, 150.5);
        item(700, 1, u"101"_s, 2);
        item(700, 2, u"102"_s, 1.5);
        pedido(701, 11, 5, 1, 80);
        item(701, 1, u"101"_s, 1);
        item(701, 2, u"102"_s, 2);
        item(701, 3, u"103"_s, 3);
        pedido(702, 10, 1, 1, 10);
        item(702, 1, u"101"_s, 9);
        pedido(703, 10, 5, 1, 20);
        item(703, 1, u"103"_s, 4);
        pedido(704, 10, 5, 2, 20);
        item(704, 1, u"103"_s, 4);
    }

    void pedido(int codPed, int cliente, int tipo, int filial, double valor)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO, "
                "DT_ENTREGA, SITUACAO, VR_PEDIDO) VALUES (1, ?, ?, ?, ?, ?, 'A', ?)"_s,
                {codPed, filial, cliente, tipo, QDateTime(kRetorno, QTime(10, 0)), valor});
    }
    void item(int codPed, int seq, const QString &produto, double qtd)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD) VALUES"
                " (1, ?, ?, ?, 'UN', ?)"_s,
                {codPed, seq, produto, qtd});
    }

    QList<int> pesquisa(const QString &baixado, int cliente = 0, int pedIni = 0, int pedFim = 0,
                        QDate ini = kRetorno, QDate fim = kRetorno)
    {
        const db::RowSet rows = PRC_VD_BAIXA_CONSIGNADO_PESQUISA(db, {.PCOD_EMP = 1,
                                                                      .PCOD_DIV = 1,
                                                                      .PCOD_CLI = cliente,
                                                                      .PBAIXADO = baixado,
                                                                      .PDATAINI = ini,
                                                                      .PDATAFIM = fim,
                                                                      .PPEDINI = pedIni,
                                                                      .PPEDFIM = pedFim})
                                    .rows;
        QList<int> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"COD_PED_CONSIG"_s).toInt();
        return out;
    }

    // "type product quantity history" of every stock movement, in booking order.
    QStringList movimentos()
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT TIPO_MOVTO, COD_PROD, QTD_MOVTO, HISTORICO, USUARIO, "
                              "COD_FIL FROM CE_MOVIMENTO_ESTOQUE ORDER BY DT_LANCAMENTO, "
                              "COD_PROD, SEQ_MOVIMENTO"_s);
        while (q.next())
            out << u"%1 %2 %3 %4 %5 %6"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                              QString::number(q.value(2).toDouble()),
                                              q.value(3).toString(), q.value(4).toString(),
                                              q.value(5).toString());
        return out;
    }
    double estoque(int produto)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1 "
                    "AND COD_PROD = ?"_s,
                    {produto})
            .toDouble();
    }
    int contaMovimentos()
    {
        return db.scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt();
    }
};

QStringList ordenado(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

TEST(BaixaConsignado, SearchListsTheBranchConsignedOrdersByFilter)
{
    Fixture f;
    struct Caso {
        int cliente, pedIni, pedFim;
        QDate ini, fim;
        QList<int> esperado;
    } casos[] = {
        {0, 0, 0, kRetorno, kRetorno, {700, 701, 703}},
        {11, 0, 0, kRetorno, kRetorno, {701}},
        {0, 701, 0, kRetorno, kRetorno, {701, 703}},
        {0, 0, 701, kRetorno, kRetorno, {700, 701}},
        {0, 701, 701, kRetorno, kRetorno, {701}},
        {0, 0, 0, kRetorno.addDays(1), kRetorno.addDays(2), {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(f.pesquisa(u"N"_s, c.cliente, c.pedIni, c.pedFim, c.ini, c.fim), c.esperado)
            << c.cliente << ' ' << c.pedIni << ' ' << c.pedFim;
    EXPECT_TRUE(f.pesquisa(u"S"_s).isEmpty());
    const db::RowSet rows = PRC_VD_BAIXA_CONSIGNADO_PESQUISA(f.db, {.PCOD_EMP = 1,
                                                                    .PCOD_DIV = 1,
                                                                    .PCOD_CLI = 0,
                                                                    .PBAIXADO = u"N"_s,
                                                                    .PDATAINI = kRetorno,
                                                                    .PDATAFIM = kRetorno,
                                                                    .PPEDINI = 700,
                                                                    .PPEDFIM = 700})
                                .rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"CLIENTE"_s).toString(), u"ALFA COMERCIO LTDA"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_PEDIDO"_s).toDouble(), 150.5);
    EXPECT_EQ(rows.value(0, u"DT_ENTREGA"_s).toDate(), kRetorno);
    EXPECT_EQ(rows.value(0, u"COD_PED_ORIGINAL"_s).toInt(), 700);
}

TEST(BaixaConsignado, SettlingOrdersOfTwoAndThreeItemsBooksFiveEntries)
{
    Fixture f;
    EXPECT_TRUE(BaixaPedidosConsignados(f.db, 1, 1, u"S"_s, {700, 701}, u"ANINHA"_s).isEmpty());
    EXPECT_EQ(ordenado(f.movimentos()),
              ordenado({u"E 101 2 Devolução do pedido consignado: 700 ANINHA 1"_s,
                        u"E 102 1.5 Devolução do pedido consignado: 700 ANINHA 1"_s,
                        u"E 101 1 Devolução do pedido consignado: 701 ANINHA 1"_s,
                        u"E 102 2 Devolução do pedido consignado: 701 ANINHA 1"_s,
                        u"E 103 3 Devolução do pedido consignado: 701 ANINHA 1"_s}));
    EXPECT_DOUBLE_EQ(f.estoque(101), 3);
    EXPECT_DOUBLE_EQ(f.estoque(102), 3.5);
    EXPECT_EQ(f.pesquisa(u"N"_s), QList<int>{703});
    EXPECT_EQ(f.pesquisa(u"S"_s), (QList<int>{700, 701}));
}

TEST(BaixaConsignado, CancellingASettlementBooksExits)
{
    Fixture f;
    ASSERT_TRUE(BaixaPedidosConsignados(f.db, 1, 1, u"S"_s, {701}, u"ANINHA"_s).isEmpty());
    EXPECT_TRUE(BaixaPedidosConsignados(f.db, 1, 1, u"N"_s, {701}, u"ANINHA"_s).isEmpty());
    QStringList saidas = f.movimentos().filter(u"Cancelamento"_s);
    EXPECT_EQ(
        ordenado(saidas),
        ordenado({u"S 101 1 Cancelamento da devolução do pedido consignado: 701 ANINHA 1"_s,
                  u"S 102 2 Cancelamento da devolução do pedido consignado: 701 ANINHA 1"_s,
                  u"S 103 3 Cancelamento da devolução do pedido consignado: 701 ANINHA 1"_s}));
    for (int produto : {101, 102, 103})
        EXPECT_DOUBLE_EQ(f.estoque(produto), 0);
    EXPECT_EQ(f.pesquisa(u"N"_s), (QList<int>{700, 701, 703}));
    EXPECT_TRUE(f.pesquisa(u"S"_s).isEmpty());
}

TEST(BaixaConsignado, AFailingOrderRollsBackAloneAndIsListed)
{
    Fixture f;
    // The third item of 701 names a product the company does not have: its first two items
    // move before the failure.
    f.db.exec(u"UPDATE PV_PED_ITEM SET COD_PROD = '999' WHERE COD_PED = 701 AND ITEM = 3"_s);
    const QList<FalhaBaixaConsignado> falhas =
        BaixaPedidosConsignados(f.db, 1, 1, u"S"_s, {700, 701, 703, 702}, u"ANINHA"_s);
    ASSERT_EQ(falhas.size(), 2);
    EXPECT_EQ(falhas[0].codPed, 701);
    EXPECT_TRUE(falhas[0].mensagem.contains(u"999"_s)) << falhas[0].mensagem.toStdString();
    EXPECT_EQ(falhas[1].codPed, 702);
    EXPECT_EQ(falhas[1].mensagem, u"O pedido 702 não é um pedido consignado da filial 1."_s);
    EXPECT_EQ(f.movimentos().filter(u": 701"_s), QStringList());
    EXPECT_EQ(f.contaMovimentos(), 3);
    EXPECT_EQ(f.pesquisa(u"S"_s), (QList<int>{700, 703}));
    EXPECT_EQ(f.pesquisa(u"N"_s), QList<int>{701});
    EXPECT_DOUBLE_EQ(f.estoque(101), 2);
}

TEST(BaixaConsignado, AnOrderSettledOnAnotherWorkstationIsNotSettledTwice)
{
    Fixture f;
    std::unique_ptr<db::Database> outra = f.t.openAnother(u"segunda estacao"_s);
    // Both stations listed 700 as not settled; the first settles it.
    ASSERT_TRUE(BaixaPedidosConsignados(*outra, 1, 1, u"S"_s, {700}, u"BIA"_s).isEmpty());
    const QList<FalhaBaixaConsignado> falhas =
        BaixaPedidosConsignados(f.db, 1, 1, u"S"_s, {700}, u"ANINHA"_s);
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas[0].mensagem, u"O pedido 700 já está baixado."_s);
    EXPECT_EQ(f.contaMovimentos(), 2);
    // Cancelling an order that is not settled is refused the same way.
    const QList<FalhaBaixaConsignado> cancela =
        BaixaPedidosConsignados(f.db, 1, 1, u"N"_s, {703}, u"ANINHA"_s);
    ASSERT_EQ(cancela.size(), 1);
    EXPECT_EQ(cancela[0].mensagem, u"O pedido 703 não está baixado."_s);
}

// Two desks settling consigned orders over the same products, their items in opposite order:
// the stock rows are taken in code order before any moves, so neither deadlocks and the stock
// ends exact.
TEST(BaixaConsignado, OrdersOverTheSameProductsInOppositeOrderNeverDeadlock)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int porEstacao = 8;
    const QStringList itens[] = {{u"101"_s, u"102"_s, u"103"_s}, {u"103"_s, u"102"_s, u"101"_s}};
    QList<int> pedidos[2];
    for (int estacao = 0; estacao < 2; ++estacao)
        for (int i = 0; i < porEstacao; ++i) {
            const int numero = 800 + estacao * 100 + i;
            f.pedido(numero, 10, 5, 1, 30);
            int seq = 1;
            for (const QString &produto : itens[estacao])
                f.item(numero, seq++, produto, 1);
            pedidos[estacao] << numero;
        }
    tarvo::testing::onTwoWorkstations(f.t, u"baixa"_s, [&](int estacao, db::Database &db) {
        for (const int pedido : pedidos[estacao]) {
            const QList<FalhaBaixaConsignado> falhas =
                BaixaPedidosConsignados(db, 1, 1, u"S"_s, {pedido}, u"ANA"_s);
            if (!falhas.isEmpty())
                throw Error(falhas[0].mensagem);
        }
    });
    for (const int produto : {101, 102, 103})
        EXPECT_DOUBLE_EQ(f.estoque(produto), 2 * porEstacao) << produto;
    EXPECT_EQ(f.contaMovimentos(), 2 * 3 * porEstacao);
}
