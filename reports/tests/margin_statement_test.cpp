// Margin statement: the products' sales, cost, profit and integer margin in the order asked,
// the apportioned expenses of the filters, and the closing margins from the totals, the net one
// over the cost by the formula shown, "0,00%" over nothing.
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "payables/payables_schema.h"
#include "framework/testing/statement_plans.h"
#include "reports/margin_statement.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// ALFA (10) bought 2 ARROZ (class 1) for 20 at cost 6 and 1 FEIJAO (class 2) for 10 at cost 10;
// BETA (11, network 1) 1 FEIJAO for 50 at cost 10. Titles apportioned in March: 5 to ALFA
// (cost centre 7), 3 to ANA (cost centre 8); one of 100 not apportioned, one of company 2.
struct Margem : ::testing::Test, reports::testing::VendasFixture {
    // The payables schema is needed for the titles that the expense query adds up.
    Margem()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, payables::registerPayablesSchema,
                         reports::registerReportsSchema})
    {
        // The net weight is per unit: 2 ARROZ of 5 kg give the 10 expected in the weight column.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, PESO_LIQ)"
                " VALUES (1, 1, 'ARROZ', 'FD', 1, 5), (1, 2, 'FEIJAO', 'KG', 2, 1)"_s);
        // Only BETA joins network 1, so that filter must leave order 2 alone.
        db.exec(u"UPDATE TCLIENTES SET REDE = 1 WHERE COD_CLI = 11"_s);
        // No items are asked of the order itself; they come from itemCusto, which also sets the
        // cost the margins depend on.
        pedido({.codigo = 1, .data = dia(5), .itens = 0});
        itemCusto(1, 1, 1, 2, 20, 6);
        itemCusto(1, 2, 2, 1, 10, 10);
        pedido({.codigo = 2, .data = dia(6), .cliente = 11, .itens = 0});
        itemCusto(2, 1, 2, 1, 50, 10);
        // The apportionment type goes with the column that holds the code: 1 with the customer, 3
        // with the seller. Type 0 marks the title of 100 that must stay out of the expenses.
        titulo(1, 1, 1, 5, 7, u"COD_CLI_RATEIO"_s, 10);
        titulo(1, 2, 3, 3, 8, u"COD_VEND_RATEIO"_s, 5);
        titulo(1, 3, 0, 100, 7, u"COD_CLI_RATEIO"_s, 0);
        titulo(2, 4, 1, 40, 7, u"COD_CLI_RATEIO"_s, 10);
    }
    // The total is that of the whole line while the cost is per unit: 2 ARROZ at cost 6 count as
    // 12 in the statement.
    void itemCusto(int pedido, int item, int produto, double qtd, double total, double custo)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " VR_CUSTO) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {pedido, item, QString::number(produto), qtd, total, custo});
    }
    // The column name is joined to the SQL text because a name cannot be bound, so col has to be a
    // literal column of CP_TITULOS; the values are all bound. Every title is issued on 10 March.
    void titulo(int empresa, int numero, int rateio, double valor, int custo, const QString &col,
                int codigo)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, COD_CUSTOS, TIPO_RATEIO, "_s +
                    col + u") VALUES (?, 1, ?, 'DP', 1, ?, ?, ?, ?, ?)"_s,
                {empresa, numero, QDate(2024, 3, 10), valor, custo, rateio, codigo});
    }
    // March 2024 of company 1 with every other filter at its default; the tests change their own
    // copy.
    static PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args marco()
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)};
    }
};

// One line per product, its seven columns joined by bars in the order returned, so a single
// comparison checks both the figures and the sorting.
QStringList linhas(const db::RowSet &r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        QStringList c;
        for (const char *col : {"PRODUTO", "QTD", "PESO_LIQ", "VR_TOTAL", "VR_CUSTO", "VR_LUCRO",
                                "MARGEM"})
            c << r.value(i, QString::fromLatin1(col)).toString();
        out << c.join(u'|');
    }
    return out;
}

} // namespace

TEST_F(Margem, EachProductsFiguresInTheOrderAsked)
{
    // The margin here is profit over sales, rounded to an integer: FEIJAO 40 / 60 gives 67 and
    // ARROZ 8 / 20 gives 40.
    EXPECT_EQ(linhas(PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, marco())),
              (QStringList{u"FEIJAO|2|2|60|20|40|67"_s, u"ARROZ|2|10|20|12|8|40"_s}))
        << "by sales, descending, as the window starts";
    auto a = marco();
    // Calculation 1 divides the profit by the cost instead: ARROZ 8 / 12 gives 67 and FEIJAO 40 /
    // 20 gives 200. The order settings below turn the list round.
    a.PTIPO_CALC = 1;
    a.PORDEM = 4;
    a.PTIPO_ORDEM = 0;
    EXPECT_EQ(linhas(PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, a)),
              (QStringList{u"ARROZ|2|10|20|12|8|67"_s, u"FEIJAO|2|2|60|20|40|200"_s}));
    // Starting again from marco() drops the calculation and order set above; network 1 then leaves
    // BETA's single FEIJAO, 40 / 50 = 80.
    a = marco();
    a.PCOD_REDE = 1;
    EXPECT_EQ(linhas(PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, a)),
              QStringList{u"FEIJAO|1|1|50|10|40|80"_s});
    a = marco();
    // Classes and movement types are passed as lists in parentheses, not as single numbers.
    a.PCLASSE = u"(1)"_s;
    a.PTIPO_MOVTO = u"(1,2)"_s;
    EXPECT_EQ(linhas(PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, a)),
              QStringList{u"ARROZ|2|10|20|12|8|40"_s});
    // This value type is refused with an Error rather than answered with figures.
    a.PTIPO_VALOR = 1;
    EXPECT_THROW(PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, a), Error);
}

TEST_F(Margem, TheExpensesAreTheApportionedTitlesOfTheFilters)
{
    struct Caso {
        const char *nome;
        PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args args;
        double total;
    };
    const QDate ini(2024, 3, 1), fim(2024, 3, 31);
    // With no filter the sum is 5 + 3 = 8: the 100 not apportioned and the 40 of company 2 stay
    // out. The last case runs from 1 to 30 April, where no title was issued, and must read as 0.
    const Caso casos[] = {
        {"every cost centre (null)", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim}, 8},
        {"cost centre 7", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_CUSTO = 7}, 5},
        {"customer 10", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_CLI = 10}, 5},
        {"seller 5", {.PCOD_EMP = 1, .PDT_INI = ini, .PDT_FIM = fim, .PCOD_VEND = 5}, 3},
        {"April", {.PCOD_EMP = 1, .PDT_INI = fim.addDays(1), .PDT_FIM = fim.addDays(30)}, 0},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS(db, c.args)
                             .value(0, u"VR_TOTAL_DESPESA"_s)
                             .toDouble(),
                         c.total)
            << c.nome;
}

TEST_F(Margem, TheClosingMarginsComeFromTheTotals)
{
    const db::RowSet vendas = PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, marco());
    // Sales 80, cost 32, gross profit 48: 60 %, not the mean of the products' 67 and 40.
    MargensDemonstrativo m = CalculaMargens(vendas, 8, 0);
    EXPECT_DOUBLE_EQ(m.margemBruta, 60);
    // Net margin takes the expenses of 8 from the gross profit first: (48 - 8) / 80.
    EXPECT_DOUBLE_EQ(m.margemLiquida, 50);
    EXPECT_DOUBLE_EQ(m.lucroLiquido, 40);
    // The last argument chooses the divisor: with 1 it is the cost, so the gross margin becomes 48
    // / 32 = 150.
    m = CalculaMargens(vendas, 8, 1);
    EXPECT_DOUBLE_EQ(m.margemBruta, 150);
    EXPECT_DOUBLE_EQ(m.margemLiquida, 125) << "(80 - 32 - 8) / 32, as the window's message says";
    db::RowSet semCusto = vendas;
    // The cost is reached by its position in the row, so a change in the order of the query's
    // columns must be followed here.
    for (QVariantList &r : semCusto.rows)
        r[7] = 0.0;
    // With no cost to divide by, the margin has to come out as 0 and not as infinity.
    m = CalculaMargens(semCusto, 8, 1);
    EXPECT_DOUBLE_EQ(m.margemBruta, 0);
    const QString dump = report::dumpPages(DesenhaDemonstrativoMargem(
        semCusto, m,
        {.filial = u"000-TODAS"_s, .centroCusto = u"000-TODOS"_s, .usuario = u"GER"_s,
         .ini = QDate(2024, 3, 1), .fim = QDate(2024, 3, 31),
         .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    // The blank after TOTAL GERAL is part of the text drawn; without it the match to the line end
    // would fail.
    for (const QString &t : {u"Demonstrativo de Margem"_s, u"TOTAL GERAL "_s, u"Margem Bruta  :"_s,
                             u"0,00%"_s, u"Despesas R$:"_s, u"8,00"_s, u"Centro de Custo   : 000-TODOS"_s,
                             u"Usuário emissão : GER"_s, u"Margem %"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    EXPECT_EQ(dump.count(u"text 0,00%\n"_s), 2) << "both margins over a zero cost";
}

// The orders of the period are read through an index of the date asked, the invoice
// generation time among them, never over every order of the company.
TEST_F(Margem, TheOrdersOfThePeriodAreReadThroughTheIndexOfTheirDate)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Each date choice puts its own statement into the same recorder, so one check below covers
    // all three.
    for (const int tipoData : {0, 1, 2}) {
        PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args a = marco();
        a.PTIPO_DATA = tipoData;
        PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db, a);
    }
    // Detached before the plan check uses the connection and before the local recorder goes out of
    // scope.
    db.setStatementRecorder(nullptr);
    // Each whole read is a failure of its own; the SQL is shown with it because the statements
    // differ by the date asked.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
