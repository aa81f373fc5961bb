// The needs' road under the statement-plan guard: 20,000 products with three-level trees,
// stock in two branches, products per post, another plan's items and needs. Generating a plan
// of 60 finished products, reading its lists, its report and its capacity reads every big table
// by keys, each statement once per kind and level.

#include "production/capacidade_postos.h"
#include "production/necessidades_producao.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;
constexpr int kProdutosPlano = 60;

void preencheGrandes(ProducaoFixture &f)
{
    db::Transaction tx(f.db);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                      " X < %1) "_s.arg(kProdutos);
    f.db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                  " SELECT 1, X + 100, 'PRODUTO', 'UN', '04' FROM N"_s);
    // Each product made of the next one and of raw material 50; every third is raw.
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                  " QTD, PERDA) SELECT 1, 1, X, X + 100, 1, 0 FROM N WHERE X % 3 <> 0"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                  " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, X + 101, 'UN', 1, 0 FROM N"
                  " WHERE X % 3 <> 0"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                  " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, 50, 'UN', 1, 0 FROM N WHERE"
                  " X % 3 <> 0"_s);
    f.db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                  " 1, F.D, X + 100, 1 FROM N, (SELECT 1 AS D UNION ALL SELECT 2) F"_s);
    f.db.exec(n + u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO,"
                  " UNID, TIPO_ITEM, LOTE_MIN, CAPAC_PRODUCAO_HR) SELECT 1, 1, X + 100, 1 + X % 2,"
                  " 'UN', '04', 1, 10 FROM N"_s);
    f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
              " DESC_PLANO_PROD, COD_PARAM) VALUES (1, 1, 2, 'OUTRO', 3), (1, 1, 9, 'PLANO', 3)"_s);
    // Another plan's rows: every product, with its needs.
    f.db.exec(n + u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                  " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) SELECT 1, 1, 2, X + 100, 'N', 1 FROM"
                  " N"_s);
    f.db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, COD_PLANO_PROD)"
              " VALUES (1, 1, 1, 2)"_s);
    f.db.exec(n + u"INSERT INTO PCP_NECESSIDADES_ITENS (COD_EMP, COD_NECES, COD_PLANO_PROD,"
                  " COD_PROD, COD_PROD_NEC, QTD_PROD_NEC, QTD_PROD_NEC_DISP) SELECT 1, 1, 2,"
                  " X + 100, 50, 1, 0 FROM N"_s);
    f.db.exec(u"INSERT INTO PCP_HRS_DISP_POSTO_TRAB (COD_EMP, COD_HRS_DISP, COD_DIV, COD_PARAM,"
              " COD_POSTO, QTD_HRS) VALUES (1, 1, 1, 3, 1, 100)"_s);
    for (int i = 0; i < kProdutosPlano; ++i)
        f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                  " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, ?, 'N', 100),"
                  " (1, 1, 9, ?, 'S', 100)"_s,
                  {101 + i * 300, 102 + i * 300});
    tx.commit();
}

TEST(GuardaPlanosNecessidades, TheGenerationAndItsReadsGoByTheKeys)
{
    ProducaoFixture f;
    preencheGrandes(f);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    CabecalhoNecessidade c = AbreNecessidadeDoPlano(f.db, 1, 9).value();
    ASSERT_TRUE(GravaNecessidade(f.db, c, f.ana).aceita());
    PRC_ERP_PCP_GERAR_NECESSIDADES(f.db, 1, c.codNeces, 9);
    EXPECT_EQ(ItensAProduzir(f.db, 1, 9).size(), kProdutosPlano);
    EXPECT_TRUE(SemiAcabadosDoPlano(f.db, 1, 9).size() == kProdutosPlano);
    EXPECT_EQ(InsumosDoPlano(f.db, 1, 9).size(), kProdutosPlano + 1); // and raw material 50
    EXPECT_FALSE(PRC_ERP_PCP_CONS_NECESSIDADES(f.db, 1, 9, 0).isEmpty());
    EXPECT_FALSE(PRC_ERP_PCP_CONS_NECESSIDADES(f.db, 1, 9, 1).isEmpty());
    EXPECT_FALSE(CarregaPostosCapacidade(f.db, 1, 9).isEmpty());
    f.db.setStatementRecorder(nullptr);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s,
                    u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_NECESSIDADES_ITENS"_s,
                    u"PCP_PROD_POSTO_TRAB"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes));
    // Also as the plans a prepared statement keeps after its fifth run.
    constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
    for (const auto &s : tarvo::testing::ScansPerRowWhenFresh(f.db, lidos, grandes, ambos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row when fresh (" << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db, lidos, grandes, ambos),
                                "when fresh");
    for (const auto &s : tarvo::testing::StatementsRunPerRow(lidos, kProdutosPlano))
        ADD_FAILURE() << "runs per row: " << tarvo::testing::OneLine(s.sql).toStdString();
}

// The same generation once the plan's rows and the trees are analysed, as autovacuum leaves
// them: another plan holds 20,000 of the plan table's 20,120 rows, and the plan kept after the
// fifth run, not knowing which plan, takes plan 9 for half the table and would read every tree
// and input whole to join them. Then with everything analysed. The needs come out the same.
TEST(GuardaPlanosNecessidades, TheGenerationGoesByTheKeysWithOnePlanHoldingMostRows)
{
    ProducaoFixture f;
    preencheGrandes(f);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s,
                    u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_NECESSIDADES_ITENS"_s};
    constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
    const auto gera = [&f] {
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        PRC_ERP_PCP_GERAR_NECESSIDADES(f.db, 1, 2, 9);
        f.db.setStatementRecorder(nullptr);
        // Each finished product takes raw material 50 (its mass has a tree: made, not needed);
        // each mass takes 50 and the raw product after it: 100 of each, at no loss.
        QSqlQuery q = f.db.exec(u"SELECT COUNT(*), COUNT(DISTINCT COD_PROD_NEC), SUM(QTD_PROD_NEC)"
                                " FROM PCP_NECESSIDADES_ITENS WHERE COD_NECES = 2"_s);
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3 * kProdutosPlano);
        EXPECT_EQ(q.value(1).toInt(), kProdutosPlano + 1);
        EXPECT_NEAR(q.value(2).toDouble(), 300.0 * kProdutosPlano, 1e-6);
        return gravador.statements();
    };
    f.db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, COD_PLANO_PROD)"
              " VALUES (1, 1, 2, 9)"_s);
    db::updateStatistics(f.db, {u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_ARVORE_PRODUTOS"_s,
                                u"PCP_ARVORE_PRODUTOS_ITENS"_s});
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, gera(), grandes, ambos),
                                "the plan and the trees analysed");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, gera(), grandes, ambos),
                                "analysed");
}

// The capacity of the same plan read once the tables are analysed, as autovacuum leaves them:
// plan 9 is 120 of the plan table's 20,120 rows, and the plan kept after the fifth run, not
// knowing which plan, takes it for half of them. First the plan's rows and the trees alone,
// the posts' products never analysed; then all.
TEST(GuardaPlanosNecessidades, ThePlansCapacityGoesByTheKeysAnalysed)
{
    ProducaoFixture f;
    preencheGrandes(f);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const QList<PostoCapacidade> postos = CarregaPostosCapacidade(f.db, 1, 9);
    f.db.setStatementRecorder(nullptr);
    // Post 1 makes the odd products, post 2 the even: 60 of the plan's 120 rows each.
    ASSERT_EQ(postos.size(), 2);
    EXPECT_EQ(postos[0].itens.size() + postos[1].itens.size(), 2 * kProdutosPlano);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_PROD_POSTO_TRAB"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    constexpr auto ambos = tarvo::testing::PlanRuns::AlsoGeneric;
    db::updateStatistics(f.db, {u"PCP_PLANO_PRODUCAO_ITENS"_s, u"PCP_ARVORE_PRODUTOS"_s,
                                u"PCP_ARVORE_PRODUTOS_ITENS"_s});
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes, ambos),
                                "the plan and the trees analysed");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes, ambos),
                                "analysed");
}

// A new company's first plan: 200 finished products, 40 masses, their trees a few pages, never
// analysed. Its needs hold 200 rows, one of raw material 3000 per product.
void empresaPequena(ProducaoFixture &f)
{
    db::Transaction tx(f.db);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 200) "_s;
    // Product X + 1000 is made of mass X % 40 + 2000 and of raw material 3000.
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                  " QTD, PERDA) SELECT 1, 1, X, X + 1000, 10, 2 FROM N"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                  " QTD, PERDA) SELECT 1, 1, X + 500, X + 1999, 4, 0 FROM N WHERE X <= 40"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                  " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, X % 40 + 2000, 'KG', 2, 1"
                  " FROM N"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                  " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, 3000, 'KG', 1, 1 FROM N"_s);
    f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                  " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X + 500, 3000, 'KG', 1, 1 FROM N"
                  " WHERE X <= 40"_s);
    f.db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                  " 1, 1, X + 1000, 1 FROM N"_s);
    f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
              " DESC_PLANO_PROD, COD_PARAM) VALUES (1, 1, 9, 'PLANO', 3)"_s);
    f.db.exec(n + u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                  " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) SELECT 1, 1, 9, X + 1000, 'N', 100"
                  " FROM N"_s);
    f.db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, COD_PLANO_PROD)"
              " VALUES (1, 1, 1, 9)"_s);
    tx.commit();
}

// A new company's first plan: a few hundred trees, their tables a few pages, never analysed.
// The generation's read of the plan with its trees, planned once for every later run (as
// PostgreSQL keeps a prepared statement's plan after its fifth), goes by the trees' keys too.
TEST(GuardaPlanosNecessidades, TheReusedPlanOfASmallCompanyGoesByTheKeys)
{
    ProducaoFixture f;
    empresaPequena(f);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ERP_PCP_GERAR_NECESSIDADES(f.db, 1, 1, 9);
    f.db.setStatementRecorder(nullptr);
    // Each product needs raw material 3000; its mass, having a tree, is made rather than needed.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PCP_NECESSIDADES_ITENS"_s).toInt(), 200);
    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"PCP_ARVORE_PRODUTOS"_s,
                                                    u"PCP_ARVORE_PRODUTOS_ITENS"_s,
                                                    u"PCP_PLANO_PRODUCAO_ITENS"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(), grandes,
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

// The same company's generation gathers the plan's and the trees' statistics before its
// transaction, once: its reads of the plan and the trees are then planned as on the database
// analysed, in the first run's plan and the one kept after the fifth, and the next generation
// gathers nothing. Never analysed, PostgreSQL joined the plan's rows to the trees and their
// inputs one row at a time.
TEST(GuardaPlanosNecessidades, ANewCompanysGenerationPlansItsTreesAsAnalysed)
{
    ProducaoFixture f;
    empresaPequena(f);
    const auto gera = [&f] {
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        PRC_ERP_PCP_GERAR_NECESSIDADES(f.db, 1, 1, 9);
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PCP_NECESSIDADES_ITENS"_s).toInt(), 200);
        // 100 to produce over a base of 10, one of raw material at 1% loss: 10.101 each.
        EXPECT_NEAR(
            f.db.scalar(u"SELECT SUM(QTD_PROD_NEC) FROM PCP_NECESSIDADES_ITENS"_s).toDouble(),
            200 * 10.101, 1e-6);
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = gera();
    const bool postgres = f.db.engine() == db::Engine::Postgres;
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), postgres ? 3 : 0);
    std::vector<db::RecordedStatement> arvores;
    for (const db::RecordedStatement &st : primeira)
        if (st.sql.startsWith(u"WITH "_s) || st.sql.startsWith(u"SELECT "_s))
            if (st.sql.contains(u"PCP_ARVORE_PRODUTOS"_s))
                arvores.push_back(st);
    ASSERT_FALSE(arvores.empty());
    // The plans' nodes and conditions, their costs left out.
    const auto planos = [&f, &arvores] {
        static const QRegularExpression custo(u"  \\(cost=[^)]*\\)"_s);
        QStringList todos;
        for (const db::RecordedStatement &st : arvores)
            todos << tarvo::testing::PostgresPlan(f.db, st)
                  << tarvo::testing::PostgresGenericPlan(f.db, st);
        todos.replaceInStrings(custo, QString());
        return todos.join(u'\n').toStdString();
    };
    if (postgres) {
        const std::string depoisDaGeracao = planos();
        db::updateStatistics(f.db);
        EXPECT_EQ(depoisDaGeracao, planos());
    }
    EXPECT_EQ(tarvo::testing::AnalyseStatements(gera()), 0);
}

} // namespace

// A real company's catalogue that was never analysed (restored, imported): PostgreSQL takes it
// for a few hundred rows and reads it whole for the descriptions of the plan's products. Its
// statistics are gathered before the first list reads it, which then reads each product by its
// key, also in the plan kept after the fifth run; the next list gathers nothing. 60 products:
// for a few hundred, a catalogue of this size analysed is rightly read whole.
TEST(GuardaPlanosNecessidades, ACatalogueNeverAnalysedIsReadByTheKeys)
{
    ProducaoFixture f;
    {
        db::Transaction tx(f.db);
        f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                  " X < 30000) INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID)"
                  " SELECT 1, X + 100, 'PRODUTO', 'UN' FROM N"_s);
        f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                  " DESC_PLANO_PROD, COD_PARAM) VALUES (1, 1, 9, 'PLANO', 3)"_s);
        for (int i = 0; i < kProdutosPlano; ++i)
            f.db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                      " COD_PROD, INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 9, ?, 'N', 100)"_s,
                      {101 + i * 300});
        tx.commit();
    }
    const auto lista = [&f] {
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const QList<ItemAProduzir> itens = ItensAProduzir(f.db, 1, 9);
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(itens.size(), kProdutosPlano);
        for (const ItemAProduzir &i : itens)
            EXPECT_EQ(i.descricao, u"PRODUTO"_s) << i.produto;
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = lista();
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        f.db, primeira, u"ce_produtos"_s, {u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), f.db.engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(lista()), 0);
}
