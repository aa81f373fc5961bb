#include "salesforce/servico_automacao.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;

TEST(ServicoAutomacao, WithoutTheServicesRowTheStatusIsAnError)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    const PRC_ERP_VALIDA_VOVIZAZEVU_Result r = PRC_ERP_VALIDA_VOVIZAZEVU(t.db());
    EXPECT_EQ(r.ID_STATUS, u"E"_s);
    EXPECT_EQ(r.ID_STATUS_DESC, u"Serviço de automação não encontrado"_s);
    EXPECT_FALSE(r.ULT_EXEC.isValid());
}

TEST(ServicoAutomacao, TheServicesOwnRowIsReadAsItWroteIt)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    const QDateTime ultima(QDate(2026, 3, 10), QTime(8, 15, 30));
    t.db().exec(u"INSERT INTO AFVC_SERVICO_STATUS (COD_VALID, ID_STATUS, ID_STATUS_DESC, ULT_EXEC,"
                " VERSAO, AMBIENTE_NOME, AMBIENTE_DIRETORIO, MENSAGEM_VALIDACAO)"
                " VALUES (7, 'A', 'Atraso na execução', ?, '2.1.0', 'SERVIDOR01', '/opt/afv', 'Fila"
                " longa')"_s,
                {ultima});
    t.db().exec(u"INSERT INTO AFVC_SERVICO_STATUS (COD_VALID, ID_STATUS) VALUES (9, 'S')"_s);
    const PRC_ERP_VALIDA_VOVIZAZEVU_Result r = PRC_ERP_VALIDA_VOVIZAZEVU(t.db());
    EXPECT_EQ(r.COD_VALID, 7);
    EXPECT_EQ(r.ID_STATUS, u"A"_s);
    EXPECT_EQ(r.ID_STATUS_DESC, u"Atraso na execução"_s);
    EXPECT_EQ(r.ULT_EXEC, ultima);
    EXPECT_EQ(r.VERSAO, u"2.1.0"_s);
    EXPECT_EQ(r.AMBIENTE_NOME, u"SERVIDOR01"_s);
    EXPECT_EQ(r.AMBIENTE_DIRETORIO, u"/opt/afv"_s);
    EXPECT_EQ(r.MENSAGEM_VALIDACAO, u"Fila longa"_s);
    EXPECT_EQ(MensagemDadosExecucao(r),
              u"***********   Dados de Execução REVErezuvera\r** Cód. Validação: 7 / Atraso na"
              " execução\r** Últ. Execução: 10/03/2026 08:15:30\r** Versão: 2.1.0\r** Estação:"
              " SERVIDOR01\r** Diretório: /opt/afv\r** Mensagem: Fila longa\r\r"_s);
}

TEST(ServicoAutomacao, TheMonitorsRefreshPeriodIsTheCompanysAndNeverNegative)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};
    t.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, TIMER_REFRESH_AUTO) VALUES (1, 5), (2, -3),"
                " (3, NULL)"_s);
    EXPECT_EQ(TempoRefreshAuto(t.db(), 1), 5);
    EXPECT_EQ(TempoRefreshAuto(t.db(), 2), 0);
    EXPECT_EQ(TempoRefreshAuto(t.db(), 3), 0);
    EXPECT_EQ(TempoRefreshAuto(t.db(), 4), 0);
}

} // namespace
} // namespace tarvo::salesforce
