#include "stock/average_cost_closing.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// One movement of product 5 in branch 1: its day, signed change and unit cost (none when
// negative).
struct Move {
    QDate day;
    double quantity;
    double cost;
};
constexpr double noCost = -1;

struct Closed {
    double quantity;
    double value;
    double averageCost;
    double exitsValue;
};

struct Case {
    const char *name;
    QList<Move> moves;
    Closed january;
};

const QDate kDec(2023, 12, 5);
const QDate kJan(2024, 1, 10);

const QList<Case> &cases()
{
    static const QList<Case> all{
        {"an entry without a cost joins at the average",
         {{kJan, 10, 5.0}, {kJan.addDays(1), 30, noCost}},
         {40, 200.00, 5.0, 0}},
        {"a count that raises the balance joins at the average",
         {{kJan, 10, 6.0}, {kJan.addDays(1), 5, noCost}},
         {15, 90.00, 6.0, 0}},
        {"the value is carried to the cent",
         {{kJan, 100000, 1.0}, {kJan.addDays(1), 1, 0.5}},
         {100001, 100000.50, 1.0, 0}},
        {"exits leave at the month's weighted average",
         {{kDec, 10, 5.0}, {kJan, -5, noCost}, {kJan.addDays(1), 10, 7.0}},
         {15, 90.00, 6.0, 30.00}},
        {"an entry without a cost after the stock ran out keeps the average",
         {{kDec, 10, 5.0}, {kJan, -10, noCost}, {kJan.addDays(1), 4, noCost}},
         {4, 20.00, 5.0, 50.00}},
        {"with nothing in stock a costless entry takes the last known cost",
         {{kDec, 5, 8.0}, {kDec.addDays(1), -5, noCost}, {kJan, 3, noCost}},
         {3, 24.00, 8.0, 0}},
        {"thirds that leave whole carry no cent away",
         {{kJan, 3, 3.3333}, {kJan.addDays(1), 3, noCost}, {kJan.addDays(2), -6, noCost}},
         {0, 0, 3.3333, 20.00}},
    };
    return all;
}

struct Valuation {
    TestDatabase t{
        {app::registerAppSchema, invoicing::registerInvoicingSchema, stock::registerStockSchema}};
    int seq = 0;

    explicit Valuation(const QList<Move> &moves)
    {
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                    " (1, 5, 'AÇÚCAR CRISTAL')"_s);
        for (const Move &m : moves) {
            const QDateTime when(m.day, QTime(9, 0));
            t.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                        " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                        " UNID, QTD_MOVTO, QTD_FISICO, QTD_FISCAL, CUSTO_PRODUTO, HISTORICO,"
                        " USUARIO) VALUES (1, 5, 1, ?, ?, ?, ?, '2', 'KG', ?, ?, ?, ?, 'Mov',"
                        " 'ANA')"_s,
                        {++seq, when, when, m.quantity < 0 ? u"S"_s : u"E"_s, std::abs(m.quantity),
                         m.quantity, m.quantity, m.cost == noCost ? QVariant() : QVariant(m.cost)});
        }
    }

    Closed row(const QString &table)
    {
        QSqlQuery q =
            t.db().exec(u"SELECT SALDO_QTD, SALDO_VALOR, CUSTO_MEDIO, TOTAL_SAIDAS_VALOR"
                        " FROM %1 WHERE COD_EMP = 1 AND"
                        " COD_FIL = 1 AND COD_PROD = 5 AND MES_ANO = '01/2024'"_s.arg(table));
        if (!q.next())
            return {-1, -1, -1, -1};
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toDouble()};
    }
};

void expectClosed(const Closed &got, const Closed &expected)
{
    EXPECT_DOUBLE_EQ(got.quantity, expected.quantity);
    EXPECT_DOUBLE_EQ(got.value, expected.value);
    EXPECT_NEAR(got.averageCost, expected.averageCost, 0.00005);
    EXPECT_DOUBLE_EQ(got.exitsValue, expected.exitsValue);
}

} // namespace

TEST(AverageCostValuation, StockClosingValuesCostlessMovementsAtTheRunningAverage)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Valuation v(c.moves);
        stock::ProcessaCustoMedioEstoque(v.t.db(), 1, 1, kJan);
        expectClosed(v.row(u"CE_FECHTO_ESTOQUE"_s), c.january);
    }
}

TEST(AverageCostValuation, FiscalClosingValuesCostlessMovementsAtTheRunningAverage)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        Valuation v(c.moves);
        const stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Result r =
            stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(v.t.db(),
                                                     {.PCOD_EMP = 1,
                                                      .PCOD_FIL = 1,
                                                      .PCOD_PROD = 5,
                                                      .PMESANOULTFECHTO = u"12/2023"_s,
                                                      .PDT_INICIAL = QDate(2024, 1, 1),
                                                      .PDT_FINAL = QDate(2024, 1, 31),
                                                      .PMESANOFECHTOATUAL = u"01/2024"_s});
        ASSERT_TRUE(r.PMSG_ERRO.isEmpty());
        expectClosed(v.row(u"NF_FECHTO_ESTOQUE"_s), c.january);
    }
}

TEST(AverageCostValuation, ClosingsAddUpOpeningPlusEntriesLessExits)
{
    // 4,00 in for 3, one leaves at 1,3333...: 1,33 out and 2,67 kept, no cent lost.
    Valuation v({{kJan, 1, 1.0}, {kJan, 1, 1.0}, {kJan, 1, 2.0}, {kJan.addDays(1), -1, noCost}});
    stock::ProcessaCustoMedioEstoque(v.t.db(), 1, 1, kJan);
    QSqlQuery q = v.t.db().exec(u"SELECT SALDO_VALOR, TOTAL_ENTRADAS_VALOR, TOTAL_SAIDAS_VALOR"
                                " FROM CE_FECHTO_ESTOQUE WHERE MES_ANO = '01/2024'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1.33);
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 2.67);
}
