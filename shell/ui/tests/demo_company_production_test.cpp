// The demo company's production registers went through their saves: a current parameter set,
// two posts, the products they make, a two-level tree whose formula reaches no cycle, and a sales
// plan of the finished product, each audited as its register audits it.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "production/arvore_produtos.h"
#include "shell/demo_necessidades_data.h"
#include "shell/demo_ordem_producao_data.h"
#include "shell/demo_producao_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(DemoCompanyProduction, RowsAreWhatTheProductionRegistersSave)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    const auto conta = [&](const QString &sql) { return db.scalar(sql, {DemoCompany}).toInt(); };
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PARAM WHERE COD_EMP = ? AND DT_PLANO_FIM >="
                    " DT_PLANO_INI"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_POSTO_TRAB WHERE COD_EMP = ?"_s), 2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PROD_POSTO_TRAB WHERE COD_EMP = ?"_s), 2);
    // Two levels: the finished product's formula takes the milk powder, which has its own.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_ARVORE_PRODUTOS_ITENS I JOIN PCP_ARVORE_PRODUTOS A"
                    " ON A.COD_EMP = I.COD_EMP AND A.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ?"_s),
              1);
    const int acabado = db.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                  " DESCRICAO = ?"_s,
                                  {DemoCompany, QString::fromUtf16(DemoProdutoAcabadoPcp)})
                            .toInt();
    const int leite = db.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                " DESCRICAO = ?"_s,
                                {DemoCompany, QString::fromUtf16(DemoProdutoIntermediarioPcp)})
                          .toInt();
    EXPECT_TRUE(production::CicloFormulacao(db, DemoCompany, acabado, {leite}).isEmpty());
    EXPECT_EQ(production::CicloFormulacao(db, DemoCompany, leite, {acabado}),
              (QList<int>{leite, acabado, leite}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_ITENS WHERE COD_EMP = ? AND QTD ="
                    " 120"_s),
              1);
    for (const char *rotina : {"UF_frmPCPParam", "UF_frmPCPPostoTrab", "UF_frmPCPProdPostotrab",
                               "UF_frmPCPArvoreFormul", "UF_frmPCPPlanoVendas"})
        EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = ? AND ACAO ="
                            " 'SALVAR'"_s,
                            {QString::fromLatin1(rotina)})
                      .toInt(),
                  0)
            << rotina;
}

// The plan generated from the sales plan and an open order of its products, with their inputs
// by the tree and audited as their windows audit them.
TEST(DemoCompanyProduction, ThePlanAndAnOpenOrderWentThroughTheProductionRules)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    const auto conta = [&](const QString &sql) { return db.scalar(sql, {DemoCompany}).toInt(); };
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO P JOIN PCP_PLANO_VENDAS V ON"
                    " V.COD_EMP = P.COD_EMP AND V.COD_PLANO = P.COD_PLANO_VENDAS WHERE P.COD_EMP"
                    " = ?"_s),
              1);
    // The finished product to make, and the milk powder its formula takes, covered by stock.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_EMP = ?"_s), 2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_EMP = ? AND"
                    " QTD_PRODUCAO > 0"_s),
              1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PCP_OP WHERE COD_EMP = ? AND DESC_OP = ? AND"
                        " OP_FIM = 0"_s,
                        {DemoCompany, QString::fromUtf16(DemoOrdemProducao)})
                  .toInt(),
              1);
    // The plan's product to make, with the inputs of its tree for its quantity.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_OP_ELAB WHERE COD_EMP = ? AND QTD > 0"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_OP_ITEM I JOIN PCP_OP_ELAB E ON E.COD_EMP ="
                    " I.COD_EMP AND E.COD_OP = I.COD_OP AND E.COD_PROD = I.COD_ELAB WHERE"
                    " I.COD_EMP = ? AND I.QTD > 0 AND I.QTD = I.QTD_PADRAO"_s),
              2);
    for (const char *rotina : {"UF_frmPCPPlanoProducao", "UF_frmPCPOrdemProducao"})
        EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = ? AND ACAO ="
                            " 'SALVAR'"_s,
                            {QString::fromLatin1(rotina)})
                      .toInt(),
                  0)
            << rotina;
}

// An open production record of the plan's finished product, its inputs by the tree, audited as
// its window audits it; nothing of the stock moved yet.
TEST(DemoCompanyProduction, AnOpenRecordOfThePlansProductWentThroughTheRecordRules)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    const auto conta = [&](const QString &sql) { return db.scalar(sql, {DemoCompany}).toInt(); };
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ? AND"
                    " CONSIDERA_EST = 'N'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_ITENS WHERE COD_EMP = ? AND"
                    " QTD_PROD_LIQ = 10"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE COD_EMP = ? AND"
                    " QTD > 0"_s),
              2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND HISTORICO"
                    " LIKE 'Apontamento Produção%'"_s),
              0);
    EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA ="
                        " 'UF_frmPCPApontProducao' AND ACAO = 'SALVAR'"_s)
                  .toInt(),
              0);
}

TEST(DemoCompanyProduction, ThePlansNeedsHoursAndLabourWentThroughTheNeedsRules)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    const auto conta = [&](const QString &sql) { return db.scalar(sql, {DemoCompany}).toInt(); };
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES WHERE COD_EMP = ?"_s), 1);
    // The plan's products to produce take raw inputs, each with its branch stock.
    EXPECT_GT(conta(u"SELECT COUNT(*) FROM PCP_NECESSIDADES_ITENS N JOIN PCP_NECESSIDADES C ON"
                    " C.COD_EMP = N.COD_EMP AND C.COD_NECES = N.COD_NECES WHERE N.COD_EMP = ?"
                    " AND N.QTD_PROD_NEC > 0"_s),
              0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PCP_HRS_DISP_POSTO_TRAB WHERE COD_EMP = ? AND QTD_HRS ="
                    " 40"_s),
              conta(u"SELECT COUNT(*) FROM PCP_POSTO_TRAB WHERE COD_EMP = ?"_s));
    EXPECT_EQ(db.scalar(u"SELECT MIN(DESCRICAO) FROM PCP_MAO_OBRA_DIRETA WHERE COD_EMP = ?"_s,
                        {DemoCompany})
                  .toString(),
              QString::fromUtf16(DemoMaoObra));
    for (const char *rotina : {"UF_frmPCPNecessidades", "UF_frmPCPHrsDisp", "UF_frmPCPMOPostoTrab"})
        EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = ? AND ACAO ="
                            " 'SALVAR'"_s,
                            {QString::fromLatin1(rotina)})
                      .toInt(),
                  0)
            << rotina;
}

} // namespace
} // namespace tarvo::shell::testing
