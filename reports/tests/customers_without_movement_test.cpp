// Customers without movement: the active customers of the sellers without an order of the
// movement type in the last months, the registration period left out, the company's rows only.
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "reports/customers_without_movement.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Today 25/03/2024. ANA (5): 10 bought on 01/03, 11 (registered 15/01/2024) last in 12/2023;
// BRUNO (7): 12 bought only a bonus (type 2) in 02/2024 and has a cancelled sale; CARLA (12):
// 13 inactive. Company 2's customer 11 (ANA) and its recent order stay apart.
struct SemMovimento : ::testing::Test, reports::testing::VendasFixture {
    SemMovimento()
    {
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5 WHERE COD_CLI IN (10, 11)"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 7 WHERE COD_CLI = 12"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 12, ATIVO = 'N' WHERE COD_CLI = 13"_s);
        db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '15/01/2024', CLIHSTCRED = 'PAGA EM DIA'"
                " WHERE COD_CLI = 11"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR) VALUES"
                " (2, 11, 'OUTRA', 5), (2, 14, 'OUTRA SEM PEDIDO', 5)"_s);
        pedido({.codigo = 1, .data = dia(1), .valor = 100, .cliente = 10});
        pedido({.codigo = 2, .data = QDateTime(QDate(2023, 12, 10), QTime(8, 0)), .valor = 50,
                .cliente = 11});
        pedido({.codigo = 3, .data = QDateTime(QDate(2023, 11, 1), QTime(8, 0)), .valor = 80,
                .cliente = 11});
        pedido({.codigo = 4, .data = dia(10, 2), .valor = 30, .vendedor = 7, .cliente = 12,
                .tipoMovto = 2});
        pedido({.codigo = 5, .data = dia(20), .valor = 30, .vendedor = 7, .cliente = 12,
                .situacao = u"C"_s});
        pedido({.codigo = 6, .data = dia(20), .valor = 30, .cliente = 11, .empresa = 2});
    }
    static SP_ERP_CONSCLISEMMOVXXMESES_Args args()
    {
        return {.PULTXXMESES = 2, .PCOD_VEND = u"(000)"_s, .PCOD_EMP = 1, .PTIPO_MOVTO = 1,
                .PDT_INI = QDate(2000, 1, 1), .PDT_FIM = QDate(2000, 1, 1)};
    }
    QList<int> clientes(const SP_ERP_CONSCLISEMMOVXXMESES_Args &a)
    {
        const db::RowSet r = SP_ERP_CONSCLISEMMOVXXMESES(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CLI"_s).toInt();
        return out;
    }
};

} // namespace

TEST_F(SemMovimento, TheSellersActiveCustomersWithoutOrdersOfTheType)
{
    const struct {
        const char *nome;
        SP_ERP_CONSCLISEMMOVXXMESES_Args a;
        QList<int> esperados;
    } casos[] = {
        {"every seller, sales", args(), {11, 12}},
        {"every type counts the bonus", [] { auto a = args(); a.PTIPO_MOVTO = 0; return a; }(), {11}},
        {"one seller", [] { auto a = args(); a.PCOD_VEND = u"(7)"_s; return a; }(), {12}},
        {"registered in the period left out",
         [] {
             auto a = args();
             a.PDT_INI = QDate(2024, 1, 1);
             a.PDT_FIM = QDate(2024, 1, 31);
             return a;
         }(),
         {12}},
        {"four months back ANA's customer 11 bought",
         [] { auto a = args(); a.PULTXXMESES = 4; return a; }(), {12}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(clientes(c.a), c.esperados) << c.nome;

    const db::RowSet r = SP_ERP_CONSCLISEMMOVXXMESES(db, args());
    EXPECT_EQ(r.value(0, u"NOME_FANTASIA"_s).toString(), u"BETA"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"MAIOR_COMPRA"_s).toDouble(), 80.0);
    EXPECT_EQ(r.value(0, u"ULT_COMPRA"_s).toDateTime().date(), QDate(2023, 12, 10));
    EXPECT_EQ(r.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_TRUE(r.value(1, u"MAIOR_COMPRA"_s).isNull()) << "12 has no sale of the type";
    auto a = args();
    a.PTIPO_NOME = 1;
    EXPECT_EQ(SP_ERP_CONSCLISEMMOVXXMESES(db, a).value(0, u"NOME_FANTASIA"_s).toString(),
              u"BETA LTDA"_s);

    const QString dump = report::dumpPages(
        DesenhaClientesSemMovimento(r, {u"2"_s, u"001-VENDA"_s, u"000-TODOS"_s}));
    EXPECT_TRUE(dump.contains(u"text Clientes sem Movimentação nos Últ. 2 Meses\n"_s))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Vendedor 5-ANA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Vendedor 7-BRUNO\n"_s));
    EXPECT_TRUE(dump.contains(u"text PAGA EM DIA\n"_s));
    EXPECT_TRUE(dump.contains(u"text 80,00\n"_s));
    EXPECT_EQ(dump.count(u"text Total de Registros : 1\n"_s), 2);
    EXPECT_TRUE(dump.contains(u"text Total de Registros : 2\n"_s));
}

// Every customer's history is the report's matter: the company's orders are read once per run,
// in a statement of their own, never again per customer. SQLite's plan check cannot tell a read done
// once from one done per row (it reports every company read), so the plans are asked of
// PostgreSQL as a new database plans them.
TEST_F(SemMovimento, ReadsTheCompanysOrdersOncePerRun)
{
    for (int i = 20; i < 60; ++i)
        pedido({.codigo = i, .data = dia(1 + i % 28, 1 + i % 12), .valor = double(i),
                .cliente = 10 + i % 3, .empresa = 1 + i % 2});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    auto a = args();
    SP_ERP_CONSCLISEMMOVXXMESES(db, a);
    a.PCOD_VEND = u"(5,7)"_s;
    a.PTIPO_MOVTO = 0;
    SP_ERP_CONSCLISEMMOVXXMESES(db, a);
    db.setStatementRecorder(nullptr);
    // The orders and the customers, each in one statement per run.
    EXPECT_EQ(gravador.statements().size(), 4u);
    if (!tarvo::testing::TestDatabase::onPostgres())
        return;
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
