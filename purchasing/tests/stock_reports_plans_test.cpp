// The turnover and product-movement routines under the statement-plan guard, over a catalogue
// of 20,000 products: their statements read no movement, entry or order table whole, before and
// after the statistics are gathered, and none runs once per product. Each report lists every
// product of the company that passes its filters, so the catalogue itself is read once through
// the company's rows by design and is left out of the guarded tables here.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/atualizacao_estoque_min_max.h"
#include "purchasing/giro_estoque.h"
#include "purchasing/movimentacao_produtos.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/stock_report_params.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;

class PlanosRelatoriosEstoque : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, inventory::registerInventorySchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    const QStringList guardadas{u"CE_MOVIMENTO_ESTOQUE"_s, u"CE_PRODUTOS_FILIAL"_s,
                                u"CE_MOVIM"_s,            u"CE_MOVIM_ITEM"_s,
                                u"PV_PEDIDO"_s,           u"PV_PED_ITEM"_s};

    // Every product with a branch row and two movements in each of two
    // branches; 2,000 entries and 2,000 finalised orders of 5 items each.
    PlanosRelatoriosEstoque()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, FABRICANTE,"
                    " COD_SET, INC_ICM, VR_COMPRA) SELECT 1, I, 'PRODUTO', 1 + I % 20, 1 + I % 30,"
                    " 1, 'S', 2 FROM N"_s,
                {kProdutos});
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO) SELECT"
                " COD_EMP, 1, COD_PROD, 1 FROM CE_PRODUTOS"_s);
        const QDateTime inicio(QDate(2026, 1, 1), QTime(8, 0));
        for (int filial : {1, 2})
            db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL,"
                        " SEQ_MOVIMENTO, DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA,"
                        " QTD_MOVTO, QTD_FISICO, QTD_FISCAL) SELECT 1, 1 + I % ?, ?, I, ?, ?,"
                        " 'E', '2', 1, 1, 1 FROM N"_s,
                    {kProdutos * 2, kProdutos, filial, inicio, inicio});
        db.exec(n + u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, CFOP) SELECT 1, I, ?,"
                    " 1 + I % 2, '1102' FROM N"_s,
                {2000, inicio});
        db.exec(n + u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_TOTAL,"
                    " COD_FIL_EST_FISICO) SELECT 1, 1 + (I - 1) / 5, 1 + (I - 1) % 5,"
                    " CAST(1 + I % ? AS VARCHAR(25)), 1, 2, 1 FROM N"_s,
                {10000, kProdutos});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, DT_ENTREGA,"
                    " SITUACAO, TIPO_MOVTO) SELECT 1, I, 1 + I % 2, ?, ?, 'F', 1 FROM N"_s,
                {2000, inicio, inicio});
        db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                    " CANCELADO) SELECT 1, 1 + (I - 1) / 5, 1 + (I - 1) % 5,"
                    " CAST(1 + I % ? AS VARCHAR(25)), 1, 3, 'N' FROM N"_s,
                {10000, kProdutos});
    }

    std::vector<db::RecordedStatement> roda()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        FiltroGiroEstoque g;
        g.empresa = 1;
        g.filial = 1;
        g.inicio = QDate(2026, 12, 1);
        g.fim = QDate(2026, 12, 31);
        g.departamento = 1;
        EXPECT_EQ(ConsultaGiroEstoque(db, g).size(), kProdutos);
        for (int tipoData : {0, 1}) {
            FiltroMovProdutos m;
            m.empresa = 1;
            m.filial = 1;
            m.inicio = QDate(2026, 12, 1);
            m.fim = QDate(2026, 12, 31);
            m.tipoDataVendas = tipoData;
            EXPECT_EQ(ConsultaMovProdutos(db, m).size(), kProdutos);
        }
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, guardadas));
        // The balance reader takes the products in batches; a statement per product would run 20,000
        // times.
        for (const db::RecordedStatement &s : tarvo::testing::StatementsRunPerRow(comandos, kProdutos / 4))
            ADD_FAILURE() << "runs " << s.runs << " times: " << tarvo::testing::OneLine(s.sql).toStdString();
    }
};

TEST_F(PlanosRelatoriosEstoque, TurnoverAndMovementReadTheirPeriodByIndexWithAndWithoutStatistics)
{
    esperaSemVarredura(roda());
    db::updateStatistics(db);
    esperaSemVarredura(roda());
}

// A small company never analysed: products 1 to 300, each with 4 in branch 1 before the limit
// and 1 after it, and 7 in branch 2. The branch's balances before the limit, by the first plan
// and by the one PostgreSQL keeps after the fifth run, look each product up by the movements'
// key: through the period index with the products a filter, each batch read the branch's whole
// history.
TEST(SaldosAteDataPlanos, TheReusedPlanOfASmallCompanyLooksEachProductUp)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    db::Database &db = t.db();
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 300) "_s;
    const QDateTime limite(QDate(2026, 6, 1), QTime(0, 0));
    const struct {
        int filial;
        int seq;
        QDateTime quando;
        double qtd;
    } movimentos[] = {{1, 0, limite.addDays(-10), 4}, {1, 1000, limite, 1}, {2, 2000, limite.addDays(-1), 7}};
    for (const auto &m : movimentos)
        db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                    " QTD_FISCAL) SELECT 1, X, ?, X + ?, ?, ?, 'E', '2', ?, ?, ? FROM N"_s,
                {m.filial, m.seq, m.quando, m.quando, m.qtd, m.qtd, m.qtd * 3});
    QList<int> produtos;
    for (int p = 1; p <= 300; ++p)
        produtos << p;
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(db);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const auto saldos = SaldosAteData(db, 1, 1, produtos, limite);
        const auto um = SaldosAteData(db, 1, 2, {150, 301}, limite);
        const auto fisicos = SaldosAteData(db, 1, 1, {150}, limite, stock::QuantidadesMovimento::Fisica);
        const auto fiscais = SaldosAteData(db, 1, 1, {150}, limite, stock::QuantidadesMovimento::Fiscal);
        db.setStatementRecorder(nullptr);
        EXPECT_DOUBLE_EQ(fisicos.value(150).fisico, 4);
        EXPECT_DOUBLE_EQ(fisicos.value(150).fiscal, 0);
        EXPECT_DOUBLE_EQ(fiscais.value(150).fisico, 0);
        EXPECT_DOUBLE_EQ(fiscais.value(150).fiscal, 12);
        EXPECT_EQ(saldos.size(), 300);
        for (int p : {1, 150, 300}) {
            EXPECT_DOUBLE_EQ(saldos.value(p).fisico, 4) << p;
            EXPECT_DOUBLE_EQ(saldos.value(p).fiscal, 12) << p;
        }
        EXPECT_EQ(um.size(), 1);
        EXPECT_DOUBLE_EQ(um.value(150).fisico, 7);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()), "per row");
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, gravador.statements()),
                                    "at real size");
        if (db.engine() != db::Engine::Postgres)
            continue;
        for (const db::RecordedStatement &st : gravador.statements())
            for (const QStringList &plano : {tarvo::testing::PostgresPlan(db, st),
                                             tarvo::testing::PostgresGenericPlan(db, st)}) {
                EXPECT_TRUE(tarvo::testing::ReadsNotByColumn(plano, u"ce_movimento_estoque"_s,
                                                             u"cod_prod"_s)
                                .isEmpty())
                    << tarvo::testing::OneLine(st.sql).toStdString() << "\n  "
                    << plano.join(u"\n  "_s).toStdString();
            }
    }
}

// A small company never analysed: products 1 to 300 of branches 1 and 2, each with an exit of 30
// in branch 1 and of 60 in branch 2 in January and one of 1,000 in branch 1 in February. A
// product's minimum and maximum, for every branch, read its exits of each branch by its key,
// by the first plan and by the one PostgreSQL keeps after the fifth run: through the index of
// the branch's dates, each read the branch's whole period.
TEST(EstoqueMinMaxPlanos, TheReusedPlanOfASmallCompanyReadsTheProductsExitsByItsKey)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'A'),"
            " (1, 2, 'B')"_s);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 300) "_s;
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) SELECT 1, X, 'P'"
                " FROM N"_s);
    const struct {
        int filial;
        int seq;
        QDate dia;
        double qtd;
    } saidas[] = {{1, 0, {2026, 1, 10}, 30}, {2, 1000, {2026, 1, 20}, 60},
                  {1, 2000, {2026, 2, 10}, 1000}};
    for (const auto &s : saidas) {
        const QDateTime quando(s.dia, QTime(9, 0));
        db.exec(n + u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                    " QTD_FISCAL) SELECT 1, X, ?, X + ?, ?, ?, 'S', '1', ?, ?, ? FROM N"_s,
                {s.filial, s.seq, quando, quando, s.qtd, -s.qtd, -s.qtd});
    }
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(db);
        const int produto = analisado ? 151 : 150;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX(db, {.PCOD_EMP = 1,
                                               .PCOD_DIV = 0,
                                               .PCOD_PROD = produto,
                                               .PPROC_EST_MIN = u"S"_s,
                                               .PPROC_EST_MAX = u"S"_s,
                                               .PDIAS_EST_MIN = 10,
                                               .PDIAS_EST_MAX = 20,
                                               .PDT_INI = QDate(2026, 1, 1),
                                               .PDT_FIM = QDate(2026, 1, 31),
                                               .PZERA_EST = u"S"_s,
                                               .PTRUNC_VAL = u"S"_s});
        db.setStatementRecorder(nullptr);
        // 30 days: 1 and 2 a day.
        const db::RowSet filiais = db.rows(u"SELECT COD_FIL, EST_MIN, EST_MAX FROM"
                                           " CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND COD_PROD = ?"
                                           " ORDER BY COD_FIL"_s,
                                           {produto});
        ASSERT_EQ(filiais.size(), 2);
        EXPECT_DOUBLE_EQ(filiais.value(0, u"EST_MIN"_s).toDouble(), 10);
        EXPECT_DOUBLE_EQ(filiais.value(0, u"EST_MAX"_s).toDouble(), 20);
        EXPECT_DOUBLE_EQ(filiais.value(1, u"EST_MIN"_s).toDouble(), 20);
        EXPECT_DOUBLE_EQ(filiais.value(1, u"EST_MAX"_s).toDouble(), 40);
        const QStringList movimentos = tarvo::testing::LargeTables();
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), movimentos),
            "per row");
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFresh(db, gravador.statements(), movimentos),
            "at real size");
        if (db.engine() != db::Engine::Postgres)
            continue;
        for (const db::RecordedStatement &st : gravador.statements()) {
            if (!st.sql.contains(u"FROM CE_MOVIMENTO_ESTOQUE"_s))
                continue;
            for (const QStringList &plano : {tarvo::testing::PostgresPlan(db, st),
                                             tarvo::testing::PostgresGenericPlan(db, st)}) {
                EXPECT_TRUE(tarvo::testing::ReadsNotByColumn(plano, u"ce_movimento_estoque"_s,
                                                             u"cod_prod"_s)
                                .isEmpty())
                    << tarvo::testing::OneLine(st.sql).toStdString() << "\n  "
                    << plano.join(u"\n  "_s).toStdString();
            }
        }
    }
}

} // namespace
