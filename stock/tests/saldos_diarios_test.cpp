#include "stock/stock_balance_routines.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/postgres_plan.h"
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

// The first-run and the reused plans of each recorded read of `table` on PostgreSQL: each must
// find its rows by `cod_prod = ...` in an index condition, not by the company's rows with the
// codes a filter.
void ExpectReadsByProduct(db::Database &db, const std::vector<db::RecordedStatement> &statements,
                          const QString &table)
{
    if (db.engine() != db::Engine::Postgres)
        return;
    for (const db::RecordedStatement &st : statements) {
        if (!st.sql.contains(table))
            continue;
        for (const QStringList &plano : {tarvo::testing::PostgresPlan(db, st),
                                         tarvo::testing::PostgresGenericPlan(db, st)}) {
            const QStringList leituras =
                tarvo::testing::ReadsNotByColumn(plano, table.toLower(), u"cod_prod"_s);
            EXPECT_TRUE(leituras.isEmpty()) << tarvo::testing::OneLine(st.sql).toStdString()
                                            << "\n  " << plano.join(u"\n  "_s).toStdString();
        }
    }
}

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

// A small company never analysed: products 101 to 400, each with 2 in branch 1 before the
// period and 3 after it, and 5 in branch 2 (fiscal twice as much). Its balances by list and
// one by one are read, by the first plan and by the one PostgreSQL keeps after the fifth run,
// through the movements' key for each product: through the period index with the products a
// filter, each list read the branch's whole history.
TEST(SaldosMovimentacoesProdutos, TheReusedPlanOfASmallCompanyLooksEachProductUp)
{
    SerieFixture f;
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 101 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 400) "_s;
    f.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) SELECT 1,"
                  " X, 'PRODUTO', 0 FROM N"_s);
    const struct {
        int filial;
        int dias;
        double qtd;
    } movimentos[] = {{1, -3, 2}, {1, 6, 3}, {2, 0, 5}};
    int seq = 1000;
    for (const auto &m : movimentos) {
        const QDateTime quando(f.inicio.addDays(m.dias), QTime(9, 0));
        f.db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                      " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                      " QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, X, ?, X + ?, ?, ?, 'E', '2',"
                      " ?, ?, ? FROM N"_s,
                  {m.filial, seq, quando, quando, m.qtd, m.qtd, m.qtd * 2});
        seq += 1000;
    }
    QList<int> produtos;
    for (int p = 101; p <= 400; ++p)
        produtos << p;
    const struct {
        std::optional<int> filial;
        QDate data;
        double fisico;
    } casos[] = {{1, f.fim, 2}, {std::nullopt, f.fim, 7}, {1, QDate(), 5}, {std::nullopt, QDate(), 10}};
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(f.db);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        for (const auto &c : casos) {
            const auto saldos = SaldosMovimentacoesProdutos(f.db, 1, c.filial, produtos, c.data);
            EXPECT_EQ(saldos.size(), produtos.size());
            for (int p : {101, 250, 400}) {
                EXPECT_DOUBLE_EQ(saldos.value(p).fisico, c.fisico) << p;
                EXPECT_DOUBLE_EQ(saldos.value(p).fiscal, c.fisico * 2) << p;
            }
        }
        for (int p : {101, 102, 103, 104, 105, 106, 107})
            EXPECT_DOUBLE_EQ(PRC_ERP_ESTOQUE_PRODUTO_DATA(f.db, 1, 1, p, f.fim), 2);
        f.db.setStatementRecorder(nullptr);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()), "per row");
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db, gravador.statements()),
                                    "at real size");
        ExpectReadsByProduct(f.db, gravador.statements(), u"CE_PRODUTOS"_s);
        if (f.db.engine() != db::Engine::Postgres)
            continue;
        for (const db::RecordedStatement &st : gravador.statements()) {
            if (!st.sql.contains(u"CE_MOVIMENTO_ESTOQUE"_s))
                continue;
            for (const QStringList &plano : {tarvo::testing::PostgresPlan(f.db, st),
                                             tarvo::testing::PostgresGenericPlan(f.db, st)}) {
                const QStringList leituras = tarvo::testing::ReadsNotByColumn(
                    plano, u"ce_movimento_estoque"_s, u"cod_prod"_s);
                EXPECT_TRUE(leituras.isEmpty())
                    << tarvo::testing::OneLine(st.sql).toStdString() << "\n  "
                    << plano.join(u"\n  "_s).toStdString();
            }
        }
    }
}

// A small company never analysed: products 101 to 400 (391 to 400 move their master 390's
// stock), each with 2 in branch 1 before the period, 3 on its second day and 4 after it, and 5
// in branch 2 on its third day (fiscal twice as much). The daily series, by the first plan and
// by the one PostgreSQL keeps after the fifth run, read the products and each product's
// movements by their keys: through an index led by the company with the codes a filter, each
// list read the company's catalogue, or the branch's movements of the period, once more.
TEST(SaldosDiariosProdutos, TheReusedPlanOfASmallCompanyLooksEachProductUp)
{
    SerieFixture f;
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 101 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 400) "_s;
    f.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROD_MESTRE) SELECT 1,"
                  " X, 'PRODUTO', CASE WHEN X > 390 THEN 390 ELSE 0 END FROM N"_s);
    const struct {
        int filial;
        int dias;
        double qtd;
    } movimentos[] = {{1, -3, 2}, {1, 1, 3}, {1, 6, 4}, {2, 2, 5}};
    int seq = 1000;
    for (const auto &m : movimentos) {
        const QDateTime quando(f.inicio.addDays(m.dias), QTime(9, 0));
        f.db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                      " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                      " QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, X, ?, X + ?, ?, ?, 'E', '2',"
                      " ?, ?, ? FROM N WHERE X <= 390"_s,
                  {m.filial, seq, quando, quando, m.qtd, m.qtd, m.qtd * 2});
        seq += 1000;
    }
    QList<int> produtos;
    for (int p = 101; p <= 400; ++p)
        produtos << p;
    const struct {
        std::optional<int> filial;
        QList<double> fisico;
    } casos[] = {{1, {2, 5, 5, 5, 5}}, {std::nullopt, {2, 5, 10, 10, 10}}};
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(f.db);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        for (const auto &c : casos) {
            SCOPED_TRACE(c.filial ? *c.filial : 0);
            const auto series =
                SaldosDiariosProdutos(f.db, 1, c.filial, produtos, f.inicio, f.fim);
            EXPECT_EQ(series.size(), produtos.size());
            for (int p : {101, 250, 390, 391, 400}) {
                const QList<SaldoMovimentacoes> serie = series.value(p);
                ASSERT_EQ(serie.size(), c.fisico.size()) << p;
                for (qsizetype d = 0; d < serie.size(); ++d) {
                    EXPECT_DOUBLE_EQ(serie[d].fisico, c.fisico[d]) << p << " day " << d;
                    EXPECT_DOUBLE_EQ(serie[d].fiscal, c.fisico[d] * 2) << p << " day " << d;
                }
            }
        }
        f.db.setStatementRecorder(nullptr);
        const QStringList grandes{u"CE_PRODUTOS"_s, u"CE_MOVIMENTO_ESTOQUE"_s};
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements()), "per row");
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db, gravador.statements()),
                                    "at real size");
        for (const QString &tabela : grandes)
            ExpectReadsByProduct(f.db, gravador.statements(), tabela);
    }
}
