#include "stock/stock_balance_routines.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

// Products 7 and 8 (8 moves its master 9's stock), 10 without movements; movements before the
// period, on its first and last days and after it, in branches 1 and 2.
struct SerieFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    db::Database &db = t.db();
    const QDate inicio{2025, 3, 1};
    const QDate fim{2025, 3, 5};
    int seq = 0;

    SerieFixture()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) VALUES"
                " (1, 7, 'SAL', 0), (1, 8, 'SAL 500', 9), (1, 9, 'SAL MESTRE', 0),"
                " (1, 10, 'ACUCAR', 0), (2, 7, 'OUTRA', 0)"_s);
        move(7, 1, QDateTime(inicio.addDays(-3), QTime(10, 0)), 10);
        move(7, 1, QDateTime(inicio, QTime(0, 0)), -2.5);
        move(7, 2, QDateTime(inicio, QTime(23, 59, 59)), 4);
        move(7, 1, QDateTime(fim, QTime(23, 59, 59)), 1.25);
        move(7, 1, QDateTime(fim.addDays(1), QTime(0, 0)), 100);
        move(9, 1, QDateTime(inicio.addDays(2), QTime(8, 0)), 6);
        move(9, 1, QDateTime(fim, QTime(8, 0)), -1);
    }
    void move(int produto, int filial, const QDateTime &quando, double qtd)
    {
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, ?, ?, ?, ?, ?, 'E', '2', ?, ?, ?)"_s,
                {produto, filial, ++seq, quando, quando, qtd, qtd, qtd / 2});
    }
};

} // namespace

TEST(SaldosDiariosProdutos, EqualsTheBalanceOfEachDayAskedOneByOne)
{
    SerieFixture f;
    const QList<int> produtos{7, 8, 10, 7, 404};
    for (const std::optional<int> filial : {std::optional<int>(1), std::optional<int>()}) {
        SCOPED_TRACE(filial ? *filial : 0);
        const auto series = SaldosDiariosProdutos(f.db, 1, filial, produtos, f.inicio, f.fim);
        EXPECT_FALSE(series.contains(404));
        for (int produto : {7, 8, 10}) {
            ASSERT_TRUE(series.contains(produto));
            const QList<SaldoMovimentacoes> &serie = series.value(produto);
            ASSERT_EQ(serie.size(), 5);
            for (int d = 0; d < 5; ++d) {
                const SaldoMovimentacoes um =
                    SaldosMovimentacoesProdutos(f.db, 1, filial, {produto}, f.inicio.addDays(d))
                        .value(produto);
                EXPECT_DOUBLE_EQ(serie[d].fisico, um.fisico) << produto << " day " << d;
                EXPECT_DOUBLE_EQ(serie[d].fiscal, um.fiscal) << produto << " day " << d;
                if (filial) {
                    EXPECT_DOUBLE_EQ(serie[d].fisico,
                                     PRC_ERP_ESTOQUE_PRODUTO_DATA(f.db, 1, *filial, produto,
                                                                  f.inicio.addDays(d)));
                }
            }
        }
    }
    const auto filial1 = SaldosDiariosProdutos(f.db, 1, 1, {7}, f.inicio, f.fim).value(7);
    EXPECT_DOUBLE_EQ(filial1.first().fisico, 7.5);
    EXPECT_DOUBLE_EQ(filial1.last().fisico, 8.75);
    EXPECT_EQ(PRC_ERP_ESTOQUE_PRODUTO_DATA_JDE(f.db, 1, 1, 7, f.fim), 8);
    EXPECT_TRUE(SaldosDiariosProdutos(f.db, 1, 1, {7}, f.fim, f.inicio).isEmpty());
}

TEST(SaldosDiariosProdutos, ReadsTheMovementsThroughTheirKeys)
{
    SerieFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    SaldosDiariosProdutos(f.db, 1, 1, {7, 8, 10}, f.inicio, f.fim);
    SaldosDiariosProdutos(f.db, 1, std::nullopt, {7, 8, 10}, f.inicio, f.fim);
    f.db.setStatementRecorder(nullptr);
    for (const auto &s : tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole: "
                      << s.planLine.toStdString() << "\n  " << s.sql.toStdString();
    for (const auto &s : tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row: "
                      << s.planLine.toStdString() << "\n  " << s.sql.toStdString();
}
