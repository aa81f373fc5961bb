// The production plan's reads under the statement-plan guard: 20,000 products with trees,
// stock in two branches, purchase and sales items of every product. The build of a plan of 60
// products reads each kind by the products' whole keys, one statement per kind and level, also
// on a database never analysed.

#include "production/plano_producao.h"

#include "producao_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;
constexpr int kProdutosPlano = 60;
// A plan of a few products: its keys, looked up one by one, cost less than the tables they
// are read from once analysed.
constexpr int kVendidosPoucos = 15;

// 20,000 products of one company, each made of the next, with their stock in two branches and
// an open purchase and a committed order of every product; a plan of sales of `vendidos` of
// them.
void EncheCatalogoGrande(db::Database &db, int vendidos = kProdutosPlano)
{
    db::Transaction tx(db);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE"
                      " X < %1) "_s.arg(kProdutos);
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                " SELECT 1, X + 100, 'PRODUTO', 'UN', '04' FROM N"_s);
    // Each product made of the next one (the last of raw material 50).
    db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " QTD, PERDA) SELECT 1, 1, X, X + 100, 1, 0 FROM N WHERE X % 3 <> 0"_s);
    db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, X + 101, 'UN', 1, 0 FROM N"
                " WHERE X % 3 <> 0"_s);
    db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, 50, 'UN', 1, 0 FROM N WHERE"
                " X % 3 <> 0"_s);
    db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                " 1, 1 + X % 2, X / 2 + 100, 1 FROM N"_s);
    db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED) VALUES (1, 1)"_s);
    db.exec(n + u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, SITUACAO)"
                " SELECT 1, 1, X, CAST(X + 100 AS VARCHAR(25)), 1, 'ABE' FROM N"_s);
    db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) SELECT 1, X,"
                " 1, 'A' FROM N"_s);
    db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT 1, X, 1, CAST(X + 100 AS VARCHAR(25)), 1, 'N' FROM N"_s);
    db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, PED_VDA_N_FAT,"
            " PED_COMP_N_RECEB) VALUES (1, 1, 3, 'P', 'S', 'S')"_s);
    db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO,"
            " COD_PARAM) VALUES (1, 1, 7, 'V', 3)"_s);
    for (int i = 0; i < vendidos; ++i)
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD,"
                " UNID, QTD) VALUES (1, 1, 7, ?, 'UN', 100)"_s,
                {101 + i * 300});
    tx.commit();
    // The purchase items' orders are looked up among another company's years of orders.
    tarvo::testing::FillAnotherCompany(db, {u"CC_PEDIDO"_s});
}

TEST(GuardaPlanosPlanoProducao, TheBuildReadsEachKindByTheProductsKeys)
{
    ProducaoFixture f;
    EncheCatalogoGrande(f.db);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PlanoProducao p;
    EXPECT_EQ(MontaPlanoProducao(f.db, 1, 7, p), std::nullopt);
    f.db.setStatementRecorder(nullptr);
    EXPECT_GT(p.itens.size(), kProdutosPlano);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s};
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, lidos, grandes));
    for (const auto &s : tarvo::testing::ScansPerRowWhenFresh(
             f.db, lidos, grandes, tarvo::testing::PlanRuns::AlsoGeneric))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row when fresh ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(f.db, lidos, grandes, tarvo::testing::PlanRuns::AlsoGeneric),
        "when fresh");
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(lidos, kProdutosPlano).empty());
}

// A new company's first plan: 200 finished products over masses and premixes, with their stock,
// one open purchase and one committed order, the tables a few pages and never analysed. Each
// read of the build, also as the plan PostgreSQL keeps for a statement after its fifth run, goes
// by the products' keys rather than through all the company's rows for each row it reads.
TEST(GuardaPlanosPlanoProducao, TheReusedPlanOfASmallCompanyGoesByTheKeys)
{
    ProducaoFixture f;
    {
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < 200) "_s;
        // Product X + 1000 is made of mass X % 40 + 2000, mass M of premix M % 8 + 3000, and
        // each premix of raw material 4000.
        f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                      " QTD, PERDA) SELECT 1, 1, X, CASE WHEN X <= 8 THEN X + 2999 WHEN X <= 48"
                      " THEN X + 1991 ELSE X + 951 END, 10, 2 FROM N WHERE X <= 48 UNION ALL"
                      " SELECT 1, 1, X + 48, X + 1000, 10, 2 FROM N"_s);
        f.db.exec(n + u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                      " COD_PROD, UNID, QTD, PERDA) SELECT 1, 1, X, 4000, 'KG', 1, 1 FROM N WHERE"
                      " X <= 8 UNION ALL SELECT 1, 1, X + 8, X % 8 + 3000, 'KG', 1, 1 FROM N WHERE"
                      " X <= 40 UNION ALL SELECT 1, 1, X + 48, X % 40 + 2000, 'KG', 2, 1 FROM N"_s);
        f.db.exec(n + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT"
                      " 1, 1, X + 1000, X % 40 FROM N"_s);
        f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED) VALUES (1, 1)"_s);
        f.db.exec(n + u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, SITUACAO)"
                      " SELECT 1, 1, X, CAST(X + 1000 AS VARCHAR(25)), 5, 'ABE' FROM N"_s);
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
                  " (1, 1, 1, 'A')"_s);
        f.db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                      " SELECT 1, 1, X, CAST(X + 1000 AS VARCHAR(25)), 3, 'N' FROM N"_s);
        f.db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, PED_VDA_N_FAT,"
                  " PED_COMP_N_RECEB) VALUES (1, 1, 3, 'P', 'S', 'S')"_s);
        f.db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO,"
                  " COD_PARAM) VALUES (1, 1, 7, 'V', 3)"_s);
        f.db.exec(n + u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD,"
                      " UNID, QTD) SELECT 1, 1, 7, X + 1000, 'UN', 100 FROM N"_s);
        tx.commit();
    }
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PlanoProducao p;
    EXPECT_EQ(MontaPlanoProducao(f.db, 1, 7, p), std::nullopt);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(p.itens.size(), 200 + 40 + 8);
    // Each finished product nets its open purchase and its committed order.
    const auto netted = std::count_if(p.itens.cbegin(), p.itens.cend(), [](const auto &i) {
        return i.produto < 2000 && i.qtdCompNReceb == 5 && i.qtdPedEmp == 3;
    });
    EXPECT_EQ(netted, 200);
    const QStringList grandes =
        tarvo::testing::LargeTables() +
        QStringList{u"PCP_ARVORE_PRODUTOS"_s, u"PCP_ARVORE_PRODUTOS_ITENS"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(), grandes,
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

} // namespace

// The same catalogue never analysed, as a restore or an import leaves it: PostgreSQL takes its
// trees for a few hundred rows and reads them whole for the plan's keys. The build gathers
// their statistics first and then reads each by its keys, also as the plans kept
// after a statement's fifth run; the next build finds them gathered and gathers nothing.
TEST(GuardaPlanosPlanoProducao, ATreeNeverAnalysedIsReadByTheKeys)
{
    ProducaoFixture f;
    EncheCatalogoGrande(f.db, kVendidosPoucos);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PlanoProducao p;
    EXPECT_EQ(MontaPlanoProducao(f.db, 1, 7, p), std::nullopt);
    f.db.setStatementRecorder(nullptr);
    EXPECT_GT(p.itens.size(), kVendidosPoucos);
    const std::vector<db::RecordedStatement> lidos = gravador.statements();
    const std::vector<std::pair<QString, QStringList>> chaves{
        {u"pcp_arvore_produtos"_s, {u"pcp_arvore_produtos_prod"_s}},
        {u"pcp_arvore_produtos_itens"_s, {u"pcp_arvore_produtos_itens_pkey"_s}}};
    for (const auto &[tabela, indices] : chaves)
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(f.db, lidos, tabela, indices));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(lidos) > 0, f.db.engine() == db::Engine::Postgres);
    gravador.clear();
    f.db.setStatementRecorder(&gravador);
    PlanoProducao outro;
    EXPECT_EQ(MontaPlanoProducao(f.db, 1, 7, outro), std::nullopt);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(outro.itens.size(), p.itens.size());
    EXPECT_EQ(tarvo::testing::AnalyseStatements(gravador.statements()), 0);
}
