// The customer history: the orders by branch, movement types, cancellation and date kind, the
// month and weights of each, and the monthly and general totals drawn.
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "reports/customer_history.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Customer 10: order 1 on 05/02 (sale, 100, two items, delivered 01/03, an observation),
// 2 on 10/03 (bonus, 50), 3 on 12/03 cancelled, 4 on 15/03 in branch 2 (sale, 30, one item
// cancelled); company 2's order 5 of its customer 10. Product 1 weighs 2 net and 2.5 gross.
struct Historico : ::testing::Test, reports::testing::VendasFixture {
    // Each order differs from order 1 in the trait that one filter looks at (month, movement type,
    // status, branch or company), so a filter that stops working changes the expected list of
    // codes.
    Historico()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO)"
                " VALUES (1, 1, 'ARROZ', 2, 2.5)"_s);
        // dia(5, 2) is 5 February and dia(1) is 1 March: the order date and the delivery date fall
        // in different months, which lets a case tell one date kind from the other.
        pedido({.codigo = 1, .data = dia(5, 2), .valor = 100, .itens = 2, .entrega = dia(1)});
        db.exec(u"UPDATE PV_PEDIDO SET OBS = 'ENTREGAR CEDO', NF = 77 WHERE COD_PED = 1"_s);
        pedido({.codigo = 2, .data = dia(10), .valor = 50, .tipoMovto = 2});
        pedido({.codigo = 3, .data = dia(12), .valor = 20, .situacao = u"C"_s});
        pedido({.codigo = 4, .data = dia(15), .valor = 30, .filial = 2, .itens = 2});
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 4 AND ITEM = 2"_s);
        pedido({.codigo = 5, .data = dia(15), .valor = 30, .empresa = 2});
    }
    // The two-month range takes in orders 1 to 5 by date, so whatever is missing from a result was
    // dropped by another filter. The movement types travel as one text, a parenthesised list of
    // codes.
    static SP_ERP_HISTORICO_CLIENTE_Args args()
    {
        return {.PCOD_EMP = 1,
                .PCOD_CLI = 10,
                .PTIPO_MOVTO = u"(1,2)"_s,
                .PDT_INI = QDate(2024, 2, 1),
                .PDT_FIM = QDate(2024, 3, 31)};
    }
    // Codes are kept in the order the rows came, so comparing with a QList checks the sorting as
    // well as the selection.
    QList<int> pedidos(const SP_ERP_HISTORICO_CLIENTE_Args &a)
    {
        const db::RowSet r = SP_ERP_HISTORICO_CLIENTE(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

// Builds the same starting filter as args() and lets the caller change it, so a case shows just
// what sets it apart. The values are written in both places and have to be changed together, or
// the cases no longer compare with the first one.
template <typename F> SP_ERP_HISTORICO_CLIENTE_Args com(F muda)
{
    SP_ERP_HISTORICO_CLIENTE_Args a{.PCOD_EMP = 1,
                                    .PCOD_CLI = 10,
                                    .PTIPO_MOVTO = u"(1,2)"_s,
                                    .PDT_INI = QDate(2024, 2, 1),
                                    .PDT_FIM = QDate(2024, 3, 31)};
    muda(a);
    return a;
}

} // namespace

TEST_F(Historico, TheCustomersOrdersByTheFilters)
{
    using A = SP_ERP_HISTORICO_CLIENTE_Args;
    // nome is printed when a case fails. A type list of "(000)" stands for no type filter and
    // gives the same orders as "(1,2)".
    const struct {
        const char *nome;
        A a;
        QList<int> esperados;
    } casos[] = {
        {"both types, every branch", args(), {1, 2, 4}},
        {"sales only", com([](A &a) { a.PTIPO_MOVTO = u"(1)"_s; }), {1, 4}},
        {"every type", com([](A &a) { a.PTIPO_MOVTO = u"(000)"_s; }), {1, 2, 4}},
        {"branch 2", com([](A &a) { a.PCOD_DIV = 2; }), {4}},
        {"cancelled included", com([](A &a) { a.PCANCELADOS = u"S"_s; }), {1, 2, 3, 4}},
        {"one day", com([](A &a) { a.PDT_INI = a.PDT_FIM = QDate(2024, 3, 10); }), {2}},
        {"delivered in March",
         com([](A &a) {
             // Kind 1 tests the period against the delivery date. Order 1, dated 5 February, would
             // fall outside a period starting on 1 March, but its delivery that day brings it in;
             // orders 2 and 4 were given no delivery date and drop out.
             a.PTIPO_DATA = 1;
             a.PDT_INI = QDate(2024, 3, 1);
         }),
         {1}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(pedidos(c.a), c.esperados) << c.nome;

    // With the base filter the rows are orders 1, 2 and 4, so index 2 below is order 4.
    const db::RowSet r = SP_ERP_HISTORICO_CLIENTE(db, args());
    EXPECT_EQ(r.value(0, u"MES"_s).toInt(), 2);
    EXPECT_EQ(r.value(1, u"MES"_s).toInt(), 3);
    EXPECT_EQ(r.value(0, u"SITUACAO"_s).toString(), u"FINALIZADO"_s);
    EXPECT_EQ(r.value(1, u"TIPO_MOVTO"_s).toString(), u"BONIFICACAO"_s);
    // Two items of product 1 at 2 net each give 4, and at 2.5 gross each give 5.
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_LIQ"_s).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(r.value(2, u"PESO_LIQ"_s).toDouble(), 2.0) << "the cancelled item left out";
    EXPECT_EQ(r.value(0, u"NOME_FANTASIA"_s).toString(), u"ALFA"_s);

    // The filter captions and the print time are passed in ready made, which keeps the drawn text
    // the same on every run.
    const QString dump = report::dumpPages(DesenhaHistoricoCliente(
        r, {u"000-TODAS"_s, u"001-VENDA,002-BONIF"_s, u"01/02/2024 à 31/03/2024"_s,
            QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    // February holds order 1 alone (100); March holds orders 2 and 4 (50 + 30 = 80, two records);
    // together 180 in three records. The weights add up to 4 + 2 + 2 = 8 net and 5 + 2.5 + 2.5 =
    // 10 gross. The "text " prefix and the line end make each match cover a whole drawn text.
    for (const QString &t : {u"Histórico do Cliente : ALFA"_s, u"ENTREGAR CEDO"_s,
                             u"Total do Mês: 2"_s, u"Valor Total: 100,00"_s, u"Total do Mês: 3"_s,
                             u"Valor Total: 80,00"_s, u"Registros: 2"_s, u"TOTAIS GERAL:"_s,
                             u"Valor: 180,00"_s, u"Registros: 3"_s, u"Peso : 8,000  10,000"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                             << dump.toStdString();
}

// Years of orders: the customer's orders, their items and products in a few keyed reads, none
// read per row.
TEST_F(Historico, OneStatementReadingNoBigTablePerRow)
{
    // Forty more orders spread over three customers, two companies and twelve months. The day
    // stays between 1 and 28, so it is valid in any month.
    for (int i = 20; i < 60; ++i)
        pedido({.codigo = i,
                .data = dia(1 + i % 28, 1 + i % 12),
                .cliente = 10 + i % 3,
                .empresa = 1 + i % 2});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    SP_ERP_HISTORICO_CLIENTE(db, args());
    // Detached before the first ASSERT, which may leave the test early, because the database holds
    // the address of a local recorder. It also keeps later statements out of the list.
    db.setStatementRecorder(nullptr);
    // The orders, their items, their products, the customer's name.
    ASSERT_EQ(gravador.statements().size(), 4u);
    // A statement repeated for each order would show here as more than one run, even with the
    // number of distinct statements still at four.
    for (const db::RecordedStatement &s : gravador.statements())
        EXPECT_EQ(s.runs, 1) << s.sql.toStdString();
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
